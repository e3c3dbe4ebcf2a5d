#pragma once

#include <map>
#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"

namespace tl {
class Image;
}

// The free-coins page: one-time rewards of 500 coins for liking, subscribing to and following
// the maker's pages. Each reward is paid once, ever (FreeCoinRewards), and its button is dimmed
// from then on; the page itself keeps nothing between visits.
class FreeCoinsPage : public MenuPage, public tl::LazySingleton<FreeCoinsPage> {
public:
    // The actions' buttons (their pictures).
    tl::Ref<tl::Image> FB_Btn;
    tl::Ref<tl::Image> Subscibe_Btn;
    tl::Ref<tl::Image> Follow_Btn;
    tl::Ref<tl::Image> DownLoad_Btn;
    // The colour of the button dimmed last.
    tl::Color cc;

    // A taken action's button keeps its colour at this alpha.
    static constexpr float kDimmedAlpha = 0.25f;
    // Seconds between the payment and the toast that says so.
    static constexpr float kToastDelay = 2.0f;

    // The one-time actions (their buttons).
    void Fb_Like();
    void Subscribe();
    void Follow();
    // Back to the main page.
    void HidePage();
    // Nothing yet: no free game is offered.
    void DownLoadFreeGame();
    // By button name: "FB_Btn", "Subscibe_Btn", "Follow_Btn", "BTN_BACK".
    void Dispatch(const std::string& click) override;

    // The page each action opens, from the shipped configuration (config/free-coins.json),
    // by preference key; an address that is not https is left out, and said in the log.
    static const std::map<std::string, std::string>& Pages();

    void Awake() override;
    void OnEnable() override;

private:
    // Pays the action under `key` once and opens its page; its button is dimmed after.
    void Take(const std::string& key, const tl::Ref<tl::Image>& button);
    void Dim(tl::Image* button);
};
