#include "platform/sdk/DesktopShell.h"

#include <SDL.h>

#include <cctype>

#include "platform/scene/Log.h"

namespace tl {

namespace {

struct State {
    bool desktop = false;
    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool DesktopShell::IsHttpsAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    // A host must follow, and nothing in the address may break out of it on a command line
    // or in a browser's address bar.
    const char first = url[scheme.size()];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    }
    return true;
}

bool DesktopShell::OpenUrl(const std::string& url) {
    if (!IsHttpsAddress(url)) {
        Log::Warning("Not opening \"" + url + "\": only https addresses are opened");
        return false;
    }
    S().opened.push_back(url);
    Log::Info("Opening " + url);
    if (S().desktop && SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("The browser could not be opened for " + url + ": " + SDL_GetError());
    }
    return true;
}

bool DesktopShell::CopyToClipboard(const std::string& text) {
    S().copied.push_back(text);
    if (S().desktop && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("The clipboard could not be written: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopShell::SetDesktopAvailable(bool available) { S().desktop = available; }

const std::vector<std::string>& DesktopShell::OpenedUrls() { return S().opened; }

const std::vector<std::string>& DesktopShell::CopiedTexts() { return S().copied; }

void DesktopShell::Reset() {
    S().opened.clear();
    S().copied.clear();
}

}  // namespace tl
