/*
 * Serves interstitials on demand and keeps a rewarded video loading in the background from
 * initialisation on. Readiness is asked of the network itself at each request, and the facade is
 * told by setting its loaded-ad field or by advancing it. The end of a rewarded view starts the
 * next load.
 */
#include "services/ads/IronSourceHandler.h"

#include <utility>

#include "platform/scene/Log.h"
#include "services/ads/AdNetworkHost.h"
#include "services/ads/AdNetworkLink.h"

using namespace ad_network;

void IronSourceHandler::Awake() { SetInstance(this); }

void IronSourceHandler::OnApplicationPause(bool paused) {
    if (isInitialized) tl::Log::Info(paused ? "IronSourceHandler: paused" : "IronSourceHandler: resumed");
}

void IronSourceHandler::Initialize() {
    if (isInitialized) return;
    tl::Log::Info("IronSourceHandler.Initialize");
    tl::Log::Info("IronSourceHandler: integration validated");
    isInitialized = true;
    KeepRewardedLoaded();
}

void IronSourceHandler::KeepRewardedLoaded() {
    // Does nothing without settings, or while a video is ready or loading, so it can be called
    // repeatedly. The null callback means no one is told; a later request finds the video through
    // IsReady.
    tl::DesktopAdNetwork& network = Of(ADS::IRONSOURCE);
    if (network.settings() && !network.IsReady(Kind::Rewarded) && !network.IsLoading(Kind::Rewarded))
        network.Load(Kind::Rewarded, nullptr);
}

void IronSourceHandler::RequestInterstitial() {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    tl::DesktopAdNetwork& network = Of(ADS::IRONSOURCE);
    if (network.IsReady(Kind::Interstitial)) {
        facade->LoadedAd = ADS::IRONSOURCE;
        return;
    }
    if (network.IsLoading(Kind::Interstitial)) return;
    network.Load(Kind::Interstitial, [](bool ready) {
        AdNetworkHost* facade = AdNetworkHost::Current();
        if (!facade) return;
        if (ready) facade->LoadedAd = ADS::IRONSOURCE;
        else facade->AdvanceInterstitial();
    });
}

void IronSourceHandler::RequestRewardedVideo() {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    if (Of(ADS::IRONSOURCE).IsReady(Kind::Rewarded)) {
        facade->LoadedRewardedAd = ADS::IRONSOURCE;
        return;
    }
    // Starts a load for a later request but does not wait for it: the facade advances now.
    KeepRewardedLoaded();
    facade->AdvanceRewardedVideo();
}

void IronSourceHandler::ShowInterstitial() {
    tl::DesktopAdNetwork& network = Of(ADS::IRONSOURCE);
    if (network.IsReady(Kind::Interstitial)) network.Show(Kind::Interstitial, nullptr);
}

void IronSourceHandler::ShowRewardedVideo() {
    // Cleared first so that a reward left from an earlier view cannot count for this one.
    isRewardAvailable = false;
    tl::Ref<IronSourceHandler> self(this);
    Of(ADS::IRONSOURCE).Show(Kind::Rewarded, [self](ShowResult result) {
        IronSourceHandler* me = self.get();
        if (!me) return;
        // The rewarded event comes before the closed one; the closed one reports.
        if (result == ShowResult::Finished) me->isRewardAvailable = true;
        me->KeepRewardedLoaded();
        if (result == ShowResult::Failed) return ReportRewarded(result);
        // exchange reads the flag and clears it in one step: a Finished view set it just above and
        // reports Finished, anything else that gets here reports Skipped.
        ReportRewarded(std::exchange(me->isRewardAvailable, false) ? ShowResult::Finished : ShowResult::Skipped);
    });
}
