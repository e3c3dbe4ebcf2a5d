/*
 * Activates the front theme at start, or only logs a warning when it is absent.
 */
#include "level/ThemesHandler.h"

#include "platform/scene/Log.h"

void ThemesHandler::Start() {
    if (Themes.empty() || !Themes.front()) {
        tl::Log::Warning("ThemesHandler has no theme to switch on");
        return;
    }
    Themes.front()->SetActive(true);
}
