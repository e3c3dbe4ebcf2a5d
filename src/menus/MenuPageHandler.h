#pragma once

#include <array>
#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

namespace tl {
class GameObject;
class Image;
class Text;
}  // namespace tl

// The main page: the coin balance, the gift panel, the sign-in picture, and the buttons to the
// mode selection, the store, the settings and the services.
class MenuPageHandler : public MenuPage, public tl::LazySingleton<MenuPageHandler> {
public:
    tl::Ref<tl::GameObject> giftbox;
    tl::Ref<tl::Image> GSignInOut;
    // The sign-in picture's sprites: signed out, signed in.
    std::array<std::string, 2> GOOGLE{"ui/signed_out", "ui/signed_in"};

    void Dispatch(const std::string& click) override;
    // Asks for a rewarded video without a reward of its own (the menu's free coins).
    void WatchVideo();
    void CheckPgsStatus(bool isSignedIn);

    void Awake() override;
    void Start() override;
    void Update() override;
};
