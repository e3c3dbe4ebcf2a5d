/*
 * Keeps one interstitial and one rewarded video of the engine's own network loaded ahead of need.
 * Loads are started without a callback, so a request never waits: it reports an ad that is ready,
 * or tops up the stock and passes on to the next network at once. Each showing starts the next
 * load when it ends.
 */
#include "services/ads/EngineAdsHandler_Velmora.h"

#include "platform/scene/Log.h"
#include "services/ads/AdNetworkHost.h"
#include "services/ads/AdNetworkLink.h"

using namespace ad_network;

void EngineAdsHandler_Velmora::Awake() { SetInstance(this); }

void EngineAdsHandler_Velmora::Initialize() {
    if (isIntialized) return;
    isIntialized = true;
    tl::Log::Info(std::string("EngineAdsHandler_Velmora.Initialize") + (testMode ? " (test mode)" : ""));
    KeepLoaded(false);
    KeepLoaded(true);
}

// Safe to repeat, as it loads only when no ad of that kind is ready or loading. Without settings
// it does nothing, and a later request tries again.
void EngineAdsHandler_Velmora::KeepLoaded(bool rewarded) {
    tl::DesktopAdNetwork& network = Of(ADS::ENGINEADS);
    const Kind kind = rewarded ? Kind::Rewarded : Kind::Interstitial;
    if (!network.IsReady(kind) && !network.IsLoading(kind) && network.settings()) network.Load(kind, nullptr);
}

void EngineAdsHandler_Velmora::RequestInterstitial() {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    Initialize();
    if (Of(ADS::ENGINEADS).IsReady(Kind::Interstitial)) {
        facade->LoadedAd = ADS::ENGINEADS;
        return;
    }
    // Initialize loads only on its first call, so this line retries after a failed load or once
    // settings have arrived.
    KeepLoaded(false);
    facade->AdvanceInterstitial();
}

void EngineAdsHandler_Velmora::RequestRewardedVideo() {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    Initialize();
    if (Of(ADS::ENGINEADS).IsReady(Kind::Rewarded)) {
        facade->LoadedRewardedAd = ADS::ENGINEADS;
        return;
    }
    KeepLoaded(true);
    facade->AdvanceRewardedVideo();
}

void EngineAdsHandler_Velmora::ShowInterstitial() {
    tl::DesktopAdNetwork& network = Of(ADS::ENGINEADS);
    if (!network.IsReady(Kind::Interstitial)) return;
    tl::Ref<EngineAdsHandler_Velmora> self(this);
    network.Show(Kind::Interstitial, [self](ShowResult) {
        if (EngineAdsHandler_Velmora* me = self.get()) me->KeepLoaded(false);
    });
}

void EngineAdsHandler_Velmora::ShowRewardedVideo() {
    tl::DesktopAdNetwork& network = Of(ADS::ENGINEADS);
    if (!network.IsReady(Kind::Rewarded)) return;
    tl::Ref<EngineAdsHandler_Velmora> self(this);
    network.Show(Kind::Rewarded, [self](ShowResult result) {
        // The refill needs the component, but the result is reported even if it is gone, so a
        // watched video still earns its reward.
        if (EngineAdsHandler_Velmora* me = self.get()) me->KeepLoaded(true);
        ReportRewarded(result);
    });
}
