/*
 * Lets https addresses through to SDL_OpenURL when the system switch is on, and keeps a list of
 * the accepted ones either way.
 */
#include "platform/net/UrlOpener.h"

#include <SDL.h>

#include "platform/net/UrlRules.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {
bool g_system = false;
std::vector<std::string> g_opened;
}  // namespace

bool UrlOpener::OpenHttps(const std::string& url) {
    if (!UrlRules::IsHttps(url)) {
        Log::Warning("UrlOpener: refused to open " + url + " (not an https address)");
        return false;
    }
    Log::Info("UrlOpener: opening " + url);
    g_opened.push_back(url);
    // A failure here is only logged: the address is already recorded, and the result stays true.
    if (g_system && SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("UrlOpener: the system could not open it: ") + SDL_GetError());
    }
    return true;
}

void UrlOpener::UseSystemBrowser(bool use) { g_system = use; }

const std::vector<std::string>& UrlOpener::Opened() { return g_opened; }

void UrlOpener::ClearOpened() { g_opened.clear(); }

}  // namespace tl
