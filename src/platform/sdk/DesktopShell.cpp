/*
 * Keeps every copied text in one process-wide record and passes it on to SDL's clipboard only
 * while the desktop is marked available.
 */
#include "platform/sdk/DesktopShell.h"

#include <SDL.h>

#include "platform/scene/Log.h"

namespace tl {

namespace {

struct State {
    bool desktop = false;
    std::vector<std::string> copied;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool DesktopShell::CopyToClipboard(const std::string& text) {
    // Recorded before the clipboard is tried, so a text that SDL refuses is listed too.
    S().copied.push_back(text);
    if (S().desktop && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("The clipboard could not be written: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopShell::SetDesktopAvailable(bool available) { S().desktop = available; }

const std::vector<std::string>& DesktopShell::CopiedTexts() { return S().copied; }

void DesktopShell::Reset() {
    S().copied.clear();
}

}  // namespace tl
