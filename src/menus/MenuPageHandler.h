#pragma once

#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

namespace tl {
class GameObject;
class Image;
class Text;
}  // namespace tl

// The main page: the coin balance, the gift panel, the sign-in picture, and the buttons to the
// mode selection, the store, the settings and the services.
class MenuPageHandler : public tl::Component, public tl::LazySingleton<MenuPageHandler> {
public:
    tl::Ref<tl::Text> totalCoins;
    tl::Ref<tl::GameObject> giftbox;
    tl::Ref<tl::Image> GSignInOut;
    // The sign-in picture's sprites: signed out, signed in.
    std::array<std::string, 2> GOOGLE{"ui/signed_out", "ui/signed_in"};

    // A button of the page, by its name; the action follows the click sound after the
    // menu's navigation time.
    void OnClick(const std::string& click);
    // The action itself.
    void Dispatch(const std::string& click);
    // Asks for a rewarded video without a reward of its own (the menu's free coins).
    void WatchVideo();
    void CheckPgsStatus(bool isSignedIn);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowCoins();
};
