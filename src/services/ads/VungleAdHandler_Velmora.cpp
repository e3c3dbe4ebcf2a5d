/*
 * Loads interstitials and rewarded videos on request and routes both load results through
 * OnPlayable, which either names this network to the facade as the one with an ad or advances the
 * facade. Interstitials carry an extra flag, InterstialIsLoaded, that must be set before one is
 * shown. A rewarded view's result goes straight to ReportRewarded.
 */
#include "services/ads/VungleAdHandler_Velmora.h"

#include "platform/scene/Log.h"
#include "services/ads/AdNetworkHost.h"
#include "services/ads/AdNetworkLink.h"

using namespace ad_network;

void VungleAdHandler_Velmora::Awake() { SetInstance(this); }

void VungleAdHandler_Velmora::OnApplicationPause(bool paused) {
    if (isInitialized) tl::Log::Info(paused ? "VungleAdHandler_Velmora: paused" : "VungleAdHandler_Velmora: resumed");
}

void VungleAdHandler_Velmora::Initialize() {
    if (isInitialized) return;
    tl::Log::Info("VungleAdHandler_Velmora.Initialize");
    isInitialized = true;  // the desktop network is ready as soon as it is asked to be
}

void VungleAdHandler_Velmora::RequestInterstitial() {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    tl::DesktopAdNetwork& network = Of(ADS::VUNGLE);
    if (network.IsReady(Kind::Interstitial)) {
        facade->LoadedAd = ADS::VUNGLE;
        // ShowInterstitial checks this flag rather than IsReady, so an ad found ready must set it
        // too.
        InterstialIsLoaded = true;
        return;
    }
    // The load already under way will answer through its own callback.
    if (network.IsLoading(Kind::Interstitial)) return;
    tl::Ref<VungleAdHandler_Velmora> self(this);
    network.Load(Kind::Interstitial, [self](bool playable) {
        if (VungleAdHandler_Velmora* me = self.get()) me->OnPlayable(false, playable);
    });
}

void VungleAdHandler_Velmora::RequestRewardedVideo() {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    tl::DesktopAdNetwork& network = Of(ADS::VUNGLE);
    if (network.IsReady(Kind::Rewarded)) {
        facade->LoadedRewardedAd = ADS::VUNGLE;
        return;
    }
    if (network.IsLoading(Kind::Rewarded)) return;
    tl::Ref<VungleAdHandler_Velmora> self(this);
    network.Load(Kind::Rewarded, [self](bool playable) {
        if (VungleAdHandler_Velmora* me = self.get()) me->OnPlayable(true, playable);
    });
}

// Runs when a load ends. With no facade it returns before touching the flag; the next interstitial
// request then finds the ready ad through IsReady and sets it.
void VungleAdHandler_Velmora::OnPlayable(bool rewarded, bool playable) {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    if (rewarded) {
        if (playable) facade->LoadedRewardedAd = ADS::VUNGLE;
        else facade->AdvanceRewardedVideo();
        return;
    }
    // A failed load also clears the flag, so ShowInterstitial does nothing.
    InterstialIsLoaded = playable;
    if (playable) facade->LoadedAd = ADS::VUNGLE;
    else facade->AdvanceInterstitial();
}

void VungleAdHandler_Velmora::ShowInterstitial() {
    if (!InterstialIsLoaded) return;
    // One load allows one showing; another needs a new request.
    InterstialIsLoaded = false;
    Of(ADS::VUNGLE).Show(Kind::Interstitial, nullptr);
}

void VungleAdHandler_Velmora::ShowRewardedVideo() {
    // The finished event says whether the view was completed.
    Of(ADS::VUNGLE).Show(Kind::Rewarded, [](ShowResult result) { ReportRewarded(result); });
}
