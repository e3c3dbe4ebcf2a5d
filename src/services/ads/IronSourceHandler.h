#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// ironSource: loads its rewarded videos by itself once initialised, so a rewarded request
// that finds none ready passes on at once; interstitials are loaded on request. A reward is
// reported when the video closes after the rewarded event.
class IronSourceHandler : public tl::Component, public tl::LazySingleton<IronSourceHandler> {
public:
    std::string App_ID = "1a2b3c4d5";
    bool isInitialized = false;
    bool isRewardAvailable = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Initialize();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();

private:
    void KeepRewardedLoaded();
};
