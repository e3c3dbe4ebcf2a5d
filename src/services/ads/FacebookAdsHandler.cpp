/*
 * Offers one network's interstitial and rewarded video to the AdNetworkHost facade. A request
 * either finds an ad already held or starts a load, whose callback writes this network into
 * LoadedAd or LoadedRewardedAd, or advances the facade when the load fails. The isLoaded and
 * isRewardedLoaded flags carry that result to the show methods, which do nothing without it.
 */
#include "services/ads/FacebookAdsHandler.h"

#include "platform/scene/Log.h"
#include "services/ads/AdNetworkHost.h"
#include "services/ads/AdNetworkLink.h"

using namespace ad_network;

void FacebookAdsHandler::Awake() { SetInstance(this); }

void FacebookAdsHandler::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    tl::Log::Info("FacebookAdsHandler.Initialize");
}

void FacebookAdsHandler::RequestInterstitial() {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    // An ad loaded earlier and not yet shown is claimed again without a new load.
    if (isLoaded) {
        facade->LoadedAd = ADS::FACEBOOK;
        return;
    }
    tl::DesktopAdNetwork& network = Of(ADS::FACEBOOK);
    if (network.IsLoading(Kind::Interstitial)) return;
    // The callback may run after this component is gone, so it holds a Ref and checks it, and
    // fetches the facade afresh.
    tl::Ref<FacebookAdsHandler> self(this);
    network.Load(Kind::Interstitial, [self](bool loaded) {
        FacebookAdsHandler* me = self.get();
        AdNetworkHost* facade = AdNetworkHost::Current();
        if (!me || !facade) return;
        if (!loaded) return facade->AdvanceInterstitial();
        me->isLoaded = true;
        me->didClose = false;
        facade->LoadedAd = ADS::FACEBOOK;
    });
}

void FacebookAdsHandler::RequestRewardedVideo() {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    if (isRewardedLoaded) {
        facade->LoadedRewardedAd = ADS::FACEBOOK;
        return;
    }
    tl::DesktopAdNetwork& network = Of(ADS::FACEBOOK);
    if (network.IsLoading(Kind::Rewarded)) return;
    tl::Ref<FacebookAdsHandler> self(this);
    network.Load(Kind::Rewarded, [self](bool loaded) {
        FacebookAdsHandler* me = self.get();
        AdNetworkHost* facade = AdNetworkHost::Current();
        if (!me || !facade) return;
        if (!loaded) return facade->AdvanceRewardedVideo();
        me->isRewardedLoaded = true;
        facade->LoadedRewardedAd = ADS::FACEBOOK;
    });
}

void FacebookAdsHandler::ShowInterstitial() {
    if (!isLoaded) return;
    // Cleared before Show, so a second call returns early and the next request loads a new ad.
    isLoaded = false;
    tl::Ref<FacebookAdsHandler> self(this);
    Of(ADS::FACEBOOK).Show(Kind::Interstitial, [self](ShowResult) {
        // Set whatever the ShowResult was; the next successful load resets it.
        if (FacebookAdsHandler* me = self.get()) me->didClose = true;
    });
}

void FacebookAdsHandler::ShowRewardedVideo() {
    if (!isRewardedLoaded) return;
    isRewardedLoaded = false;
    // Watched to the end is the server-validated reward; anything short of it is not.
    Of(ADS::FACEBOOK).Show(Kind::Rewarded, [](ShowResult result) { ReportRewarded(result); });
}
