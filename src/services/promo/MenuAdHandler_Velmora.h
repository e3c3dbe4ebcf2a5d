#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "services/promo/BackKeyEntry.h"

namespace tl {
class GameObject;
class Image;
}  // namespace tl

// The start-up ad screen in "BaseScene": tries the configured start-up ads in order (the
// maker's own full-screen picture, a network's interstitial), then goes on to the game's
// first scene. Whatever happens (no configuration, no picture, no network, the player closes
// it or presses back) the run goes on; it is never left on this screen.
class MenuAdHandler_Velmora : public tl::Component, public tl::LazySingleton<MenuAdHandler_Velmora> {
public:
    int PresentAdIndex = 0;
    int TotalAdsCount = 0;
    // The panel and its picture, set by the scene's builder.
    tl::Ref<tl::GameObject> MenuAd;
    tl::Ref<tl::Image> menuAd;
    // The scene the run goes on to.
    std::string NextScene;
    // Shows the network interstitial made ready at start-up, when there is one, and calls
    // `closed` when the player is back; answers false when none is ready. Set with the
    // cross-promotion's screens (AdMob's interstitial); unset, the screen goes on to its next
    // start-up ad.
    static inline std::function<bool(std::function<void()> closed)> ShowStartupInterstitial;
    // The menu ad shows at most once a run.
    static inline bool isAdLoaded = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void LoadMenuAd();
    void LoadAd(int AdIndex);
    void Close();
    void OnAdClick();
    void LoadGameScene();

    void ShowInterstitial();
    void ShowRewardedVideo();
    void RequestInterstitial();

    bool Shown() const;

private:
    void ShowOwnAd();
    BackKeyEntry back_;
    bool leaving_ = false;
};
