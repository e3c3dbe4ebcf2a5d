/*
 * Activates the front path at start; an empty list or null front entry only logs a warning.
 */
#include "level/ThemesPathEnable.h"

#include "platform/scene/Log.h"

void ThemesPathEnable::Start() {
    if (Paths.empty() || !Paths.front()) {
        tl::Log::Warning("ThemesPathEnable has no path to switch on");
        return;
    }
    Paths.front()->SetActive(true);
}
