#pragma once

#include <cstdint>
#include <string>

#include "core/ServiceEnumerations.h"
#include "services/analytics/AnalyticsHandler_Velmora.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The services facade on the persistent "PluginManager" object: advertisements, the store
// pages, sharing, toasts and dialogs. Toasts, dialogs and sharing go through the native
// bridge; until the ad networks are wired in, each ad request only writes its name to the
// log, so that levels and tests can see what was asked for.
class PluginManager : public tl::Component, public tl::LazySingleton<PluginManager> {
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

    // Makes an interstitial ready.
    void RequestInterstitial();
    // The interstitials shown when a level ends.
    void ShowLevelCompletedInterstitialAd();
    void ShowLevelFailedInterstitialAd();
    // Shows the ready rewarded video for a placement.
    void ShowRewardedVideoAd(RewardType_Velmora placement);
    // Starts a rewarded-video request by the configured choice mode.
    void RequestRewardedVideoAd();
    // An ad network's reports on the rewarded video it showed: watched to the end (the reward
    // is paid on the game thread, in a later frame), or closed before the end (no reward).
    void OnRewardedVideoFinished();
    void OnRewardVideoMiddleClosed();

    // What the rewarded video being shown is for; set before each video is shown.
    RewardType_Velmora RewardPlacement = RewardType_Velmora::None;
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
};
