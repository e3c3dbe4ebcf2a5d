#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Facebook Audience Network: one interstitial and one rewarded-video object, each loaded on
// request; a reward counts only once the network's server has validated it.
class FacebookAdsHandler : public tl::Component, public tl::LazySingleton<FacebookAdsHandler> {
public:
    std::string interstitial_placement_id = "2730418290_6021187734";
    std::string rewarded_placement_id = "2730418290_6021187735";
    bool isLoaded = false;
    bool isRewardedLoaded = false;
    bool didClose = false;
    bool isInitialized = false;

    void Awake() override;
    void Initialize();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();
};
