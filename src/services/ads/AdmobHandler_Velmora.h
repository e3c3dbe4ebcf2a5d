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

    // The start-up ad in "BaseScene" is over (the menu-ad screen goes on to the game). Set
    // when that ad is shown; called once, on its close.
    static inline std::function<void()> LoadGameScene;
    // Set by the start-up while it waits on the menu-page interstitial; called once, when
    // that has loaded or failed, or after kStartupWait seconds without an answer.
    static inline std::function<void()> OnAdmobInitialized;
    // The longest the start-up waits on the menu-page interstitial (real seconds): a slow
    // network does not keep the player from the game; its ad, if it comes, serves later.
    static constexpr double kStartupWait = 10.0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Initialize();
    void RequestInterstitial(RequestPage page);
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();
    bool IsInterstitialLoaded() const;

    // Banners: offered to screens, shown by none. On the desktop a banner is only a state
    // (no network serves banners here).
    void ShowBannerView();
    void ShowMiniBannerView();
    void HideBannerView();
    void HideMiniBannerView();
    bool IsBannerAdAvailable() const;
    bool IsMiniBannerAdAvailable() const;
    bool bannerShown = false;
    bool miniBannerShown = false;

private:
    void OnInterstitialLoaded(bool loaded);
    void OnRewardedLoaded(bool loaded);
    bool rewardReported_ = false;
    // Real seconds the start-up has still to wait on the menu-page interstitial; 0: not waiting.
    double startupWaitLeft_ = 0.0;
};
