#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Vungle: a skippable placement for interstitials and a rewarded placement, each loaded on
// request and answered by a playable event.
class VungleAdHandler_Velmora : public tl::Component, public tl::LazySingleton<VungleAdHandler_Velmora> {
public:
    std::string appID = "5c9b1d3e8f0a2b0017a1c4d2";
    std::string SkippableAdPlacementID = "TRACKLINE_SKIPPABLE-2841";
    std::string RewardedVideoPlacementID = "TRACKLINE_REWARDED-3177";
    bool InterstialIsLoaded = false;
    bool isInitialized = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Initialize();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();

private:
    void OnPlayable(bool rewarded, bool playable);
};
