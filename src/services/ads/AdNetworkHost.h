#pragma once

#include <functional>

#include "core/ServiceEnumerations.h"

// What the network wrappers see of the services facade: the ad state they report into and
// the steps they call back when a network has answered. PluginManager is the one host; the
// wrappers know only this, so the facade can call them without the two knowing each other.
class AdNetworkHost {
public:
    // Interstitial state: the network whose interstitial is ready, or NONE, LOADING, NEWREQUEST.
    ADS LoadedAd = ADS::NONE;
    // Rewarded-video state, the same values as LoadedAd.
    ADS LoadedRewardedAd = ADS::NONE;
    // The ad timer, seconds of game time: grows every frame, set to the ad-to-ad delay when
    // the configuration arrives and to 0 when an AdMob interstitial has loaded.
    float lastShown = 0.0f;

    // A network had nothing: the request passes on to the next one.
    virtual void AdvanceInterstitial() = 0;
    virtual void AdvanceRewardedVideo() = 0;
    // Starts a rewarded-video request by the configured choice mode.
    virtual void RequestRewardedVideoAd() = 0;
    // A rewarded video was watched to the end / closed before it.
    virtual void OnRewardedVideoFinished() = 0;
    virtual void OnRewardVideoMiddleClosed() = 0;

    // The live host, or nullptr; set by the facade.
    static inline std::function<AdNetworkHost*()> Current = [] { return static_cast<AdNetworkHost*>(nullptr); };

protected:
    ~AdNetworkHost() = default;
};
