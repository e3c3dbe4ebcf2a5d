#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ServiceEnumerations.h"
#include "services/ads/AdNetworkHost.h"
#include "services/analytics/AnalyticsHandler_Velmora.h"
#include "services/social/SocialEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace tl {
class GameObject;
}

// The services facade on the persistent "PluginManager" object: advertisements, the store
// pages, sharing, toasts and dialogs. Toasts, dialogs and sharing go through the native
// bridge; ads go through the five network wrappers on the same object, which report back
// into the facade's ad state.
class PluginManager : public tl::Component, public tl::LazySingleton<PluginManager>, public AdNetworkHost {
public:
    // The services object's name: the native companion addresses its answers to it.
    static constexpr const char* kObjectName = "PluginManager";
    // What a share passes on: the invitation and the game's store page.
    static constexpr const char* kShareMessage =
        "Drive from station to station in Trackline! https://play.google.com/store/apps/details?id=com.trackline.game";

    // The facade on the services object "PluginManager", made on the first call (the object
    // survives every scene load) and found by every later one, with its companions: the
    // native bridge and the back-action stack. The run makes it before its first scene,
    // whichever scene that is, so every service call of a run reaches it.
    static PluginManager* EnsureCreated();

    // ---- Ads (PluginManagerAds.cpp) ----
    // LoadedAd, LoadedRewardedAd and the ad timer lastShown come with AdNetworkHost: the
    // network wrappers report into them.
    int RequestInterstitialIndex = 0;
    int BackupRotationalInterstitialAdsCountInGame = 0;
    int RewardedVideoAdIndex = 0;
    int BackupRotationalRewardedAdsCountInGame = 0;
    int RewardedVideoAdsCount = 0;
    // What the rewarded video being shown is for; set before each video is shown.
    RewardType_Velmora RewardPlacement = RewardType_Velmora::None;
    // Rotation cursors and the level-failed count live for the run, across scene loads.
    static inline int RotationInterstitialAdsPreference = -1;
    static inline int RotationRewardedAdsPreference = -1;
    static inline int LevelFailCount = 0;

    // Starts an interstitial request by the configured choice mode / asks the networks of
    // the interstitial list from `index` on.
    void RequestInterstitial();
    void RequestInterstitial(int index);
    // A network had no interstitial for us: the request passes on to the next one.
    void AdvanceInterstitial() override;
    // Shows the ready interstitial, if any.
    void ShowInterstialAd();
    // The interstitials shown a moment after a level ends, and after leaving a pause for home.
    void ShowLevelCompletedInterstitialAd();
    void ShowLevelFailedInterstitialAd();
    void ShowPauseToHomeInterstitalAd();
    // Starts a rewarded-video request by the configured choice mode / from `index` on.
    void RequestRewardedVideoAd() override;
    void RequestRewardedVideoAd(int index);
    void AdvanceRewardedVideo() override;
    // Shows the ready rewarded video for a placement; toasts when there is none.
    void ShowRewardedVideoAd(RewardType_Velmora placement);
    // An ad network's reports on the rewarded video it showed: watched to the end (the reward
    // is paid on the game thread, in a later frame), or closed before the end (no reward).
    void OnRewardedVideoFinished() override;
    void OnRewardVideoMiddleClosed() override;
    // No network has an ad: the loading indicator goes.
    void OnNoAdsFound();
    // Whether the start-up found a connection; no ad is asked for without one.
    bool isInternetAvailable() const;

    // The reward payer's entry points. The payer sets them when it is made; until then a
    // finished video only continues a crashed level, as the game always did.
    static inline std::function<void()> MainThreadOnRewardedFinished;
    static inline std::function<void()> RewardVideoMiddleClosed;
    static inline std::function<void()> NoRewardedVideoAdsFound;

    void Update() override;
    // Puts the five network wrappers on the services object.
    static void AddAdComponents(tl::GameObject* services);
    // The ad state's paths for the automation driver and tests.
    static void RegisterAdPaths();

    // Opens the more-games store target.
    void MoreGames();
    // Opens the app's page in the store.
    void RateUS();
    // Shares the game's message and link through the native bridge to the chosen app.
    void NativeShare(::NativeShare nativeShare);

    // Page and progress events, forwarded to the analytics handler when it exists.
    void SetReachedPage(AnalyticsHandler_Velmora::Page page);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(AnalyticsHandler_Velmora::Page page, int levelNo);
    void SetReachedPage(const std::string& page, int levelNo);

    // The games service; each does nothing when the games handler is absent.
    void ShowAcheivments();
    void ShowLeaderboard();
    // Signs out when signed in, else signs in without opening anything.
    void GoogleSignIn();
    void GoogleSignInOnStart();
    void UnlockAchievment(const std::string& id);
    void PushScoreToLeaderboard(const std::string& id, std::int64_t score);
    // The games service's sign-in answers; the reward bridge takes no notice of them.
    void OnSignIn(bool isSignIn);
    void OnSignOut(bool isSignIn);
    // The game's sign-in, forwarded to the sign-in handler.
    void Login(LoginType loginType);

    // Forwarded to the native bridge; each does nothing when the bridge is absent.
    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    // The toast after `delay` seconds of game time, if the facade is still there.
    void ShowDelayToast(float delay, const std::string& msg);
    // The promo-code alert.
    void ShowPromoPage(const std::string& msg, const std::string& yesButtonName, const std::string& noButtonName);
    // A promo code was accepted: its coins are credited.
    void OnPromoCodeSuccess(int gift);

    void Awake() override;

    // Whether a request would do anything a player sees. Screens hide the buttons of
    // services that cannot act rather than offer a button that does nothing; each answer
    // turns true when its service is wired in.
    static bool CanShowRewardedVideo(RewardType_Velmora placement);
    static bool CanOpenMoreGames();
    static bool CanShare();
    static bool CanShowAchievements();
    static bool CanShowLeaderboards();
    static bool CanRate();

private:
    // A walk goes round its list for as long as networks take their time to say "no ad"
    // (each round then takes a while); a whole round of networks that answer without waiting
    // would go round for ever, in one call or frame after frame, so such a round ends it.
    struct WalkGuard {
        static constexpr double kQuickRound = 0.5;  // seconds
        int misses = 0;
        double roundStart = 0.0;
        bool advancing = false;  // the next request comes from the advance step, not a caller
        void Begin();
        // Counts a network that had nothing; true when it completes a quick round.
        bool RoundOfQuickMisses(std::size_t listLength);
    };
    WalkGuard interstitialGuard_, rewardedGuard_;
    bool configurationSeen_ = false;
};
