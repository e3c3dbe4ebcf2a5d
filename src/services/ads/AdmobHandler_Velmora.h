#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Where an AdMob interstitial is asked for: the start-up's menu ad, or a game screen (which
// keeps the ad-to-ad delay).
enum class RequestPage : int { Menu_Page = 0, Game_Page = 1 };

// AdMob: one interstitial and one rewarded video, each loaded on request. Its answers come on
// the network's threads and reach the game through the main-thread queue. A game-screen
// interstitial is asked for only once the ad-to-ad delay has passed since the last AdMob
// load; inside it the request passes on to the next network.
class AdmobHandler_Velmora : public tl::Component, public tl::LazySingleton<AdmobHandler_Velmora> {
public:
    std::string appID = "ca-app-pub-3940256099942544~3347511713";
    std::string InterstitialAdID = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedVideoAdID = "ca-app-pub-3940256099942544/5224354917";
    std::string BannerAdId = "ca-app-pub-3940256099942544/6300978111";
    bool isIntialized = false;
    bool hasInterstitial = false;  // the interstitial object exists
    bool hasRewardedVideo = false;

    // The start-up ad in "BaseScene" is over (the menu-ad screen goes on to the game).
    static inline std::function<void()> LoadGameScene;
    // Set by the start-up while it waits on the menu-page interstitial; called once, when
    // that has loaded or failed.
    static inline std::function<void()> OnAdmobInitialized;

    void Awake() override;
    void Start() override;
    void Initialize();
    void RequestInterstitial(RequestPage page);
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();
    bool IsInterstitialLoaded() const;

private:
    void OnInterstitialLoaded(bool loaded);
    void OnRewardedLoaded(bool loaded);
    bool rewardReported_ = false;
};
