#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The engine maker's ad network. Its placements load by themselves once it is initialised;
// a request only looks whether the placement is ready, and passes on at once when it is not.
class EngineAdsHandler_Velmora : public tl::Component, public tl::LazySingleton<EngineAdsHandler_Velmora> {
public:
    static constexpr const char* REWARDED_VIDEO = "rewardedVideo";
    static constexpr const char* SKIPPABLE_VIDEO = "video";
    std::string AdID = "3912877";
    bool testMode = false;
    bool isIntialized = false;

    void Awake() override;
    void Initialize();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();

private:
    // Keeps a placement loading in the background, as the network does by itself.
    void KeepLoaded(bool rewarded);
};
