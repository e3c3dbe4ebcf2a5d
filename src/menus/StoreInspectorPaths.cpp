/*
 * Publishes values of the store, free-coins and settings pages, and the opened addresses, each
 * computed when it is asked for. A page without a live instance is an error, thrown by Derived,
 * while a missing label or image on a live page reads as JSON null.
 */
#include "menus/StoreInspectorPaths.h"

#include <functional>
#include <string>

#include "menus/FreeCoinsPage.h"
#include "menus/SettingPageHandler.h"
#include "menus/StorePageHandler.h"
#include "platform/UrlOpener.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// A value read from the live page: read only.
template <class C>
void Derived(const std::string& path, std::function<json(C&)> read) {
    // `path` is captured by value because the lambda outlives this call and needs the path for its
    // error message.
    Inspector::Register(path, [read, path]() -> json {
        C* c = C::Instance();
        if (!c) throw Inspector::NoValue("no live instance for " + path);
        return read(*c);
    });
}

// Works for a page class that has Instance() and a totalCoins text reference; the value is the
// text on the label, not the stored balance.
template <class C>
void Coins(const std::string& path) {
    Derived<C>(path, [](C& c) -> json {
        const tl::Text* t = c.totalCoins.get();
        return t ? json(t->text) : json(nullptr);
    });
}

// The order is red, green, blue, alpha.
json ColorOf(const tl::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

void RegisterStoreInspectorPaths() {
    Inspector::Register("UrlOpener.opened", [] { return json(tl::UrlOpener::Opened()); });

    Coins<SettingPageHandler>("SettingPageHandler.totalCoins");
    Derived<SettingPageHandler>("SettingPageHandler.BTN_SOUND", [](SettingPageHandler& s) -> json {
        const tl::Image* button = s.BTN_SOUND.get();
        return button ? json(button->sprite) : json(nullptr);
    });
    Coins<StorePageHandler>("StorePageHandler.totalCoins");
    Coins<FreeCoinsPage>("FreeCoinsPage.totalCoins");
    Derived<FreeCoinsPage>("FreeCoinsPage.cc", [](FreeCoinsPage& f) { return ColorOf(f.cc); });
}
