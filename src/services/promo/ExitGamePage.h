#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "services/promo/BackKeyEntry.h"

namespace tl {
class GameObject;
class Image;
}  // namespace tl

// The exit page: "Do you want to exit?" beside the picture of a game the maker promotes,
// opened by the back key at the top level when the configuration chooses it. Lives on the
// services object; its panel is made the first time it opens (PanelBuilder).
class ExitGamePage : public tl::Component, public tl::LazySingleton<ExitGamePage> {
public:
    tl::Ref<tl::GameObject> Panel;
    tl::Ref<tl::Image> exitTexture;
    static inline std::function<bool(ExitGamePage&)> PanelBuilder;

    void Awake() override;

    // Opens the page; with no picture of the promoted game, the plain exit question instead.
    void Open();
    bool Shown() const;
    // The buttons: leave the game, stay, the promoted game's store page.
    void onExitPage();
    void cancleQuit();
    void openExitgameURL();

private:
    BackKeyEntry back_;
};
