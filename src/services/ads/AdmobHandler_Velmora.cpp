/*
 * Loads and shows AdMob ads and writes the outcome into the facade's ad state. A request either
 * finds an ad ready or starts a load, whose answer is posted to the main-thread queue and handled
 * in OnInterstitialLoaded or OnRewardedLoaded. The start-up callback OnAdmobInitialized is taken
 * by whichever comes first, that answer or the countdown in Update, so it must be set before
 * Initialize is called. Posted callbacks hold a tl::Ref and check it, since the component may be
 * gone when they run.
 */
#include "services/ads/AdmobHandler_Velmora.h"

#include <utility>

#include "platform/net/MainThreadQueue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "services/ServerDataHandler.h"
#include "services/ads/AdNetworkHost.h"
#include "services/ads/AdNetworkLink.h"

using namespace ad_network;

void AdmobHandler_Velmora::Awake() { SetInstance(this); }

void AdmobHandler_Velmora::Start() {
    hasInterstitial = true;
    hasRewardedVideo = true;
}

// Counts down the start-up wait. Unscaled time keeps it running when game time is slowed or
// stopped: at 0.25 s a frame, the 10 s are used up after 40 frames.
void AdmobHandler_Velmora::Update() {
    if (startupWaitLeft_ <= 0.0) return;
    startupWaitLeft_ -= tl::Time::unscaledDeltaTime();
    if (startupWaitLeft_ > 0.0) return;
    // The exchange empties the callback before it is called, so an answer that comes later finds
    // nothing to call and only updates the ad state.
    if (std::function<void()> startup = std::exchange(OnAdmobInitialized, nullptr)) {
        tl::Log::Warning("AdmobHandler_Velmora: no answer to the start-up interstitial within 10 s; going on");
        isIntialized = true;
        startup();
    }
}

void AdmobHandler_Velmora::Initialize() {
    hasInterstitial = true;
    tl::Log::Info("AdmobHandler_Velmora.Initialize");
    const ServerDataHandler* data = ServerDataHandler::Instance();
    if (data && data->BaseData && !data->BaseData->MenuAds.empty() &&
        data->BaseData->MenuAds.front() == static_cast<int>(ADS::ADMOB))
        RequestInterstitial(RequestPage::Menu_Page);
    // Nothing asked (no connection), or an interstitial already there: no answer will come,
    // so the start-up hears at once.
    const tl::DesktopAdNetwork& network = Of(ADS::ADMOB);
    // Read after the request above: an ad that was already ready starts no load, and without a
    // connection RequestInterstitial returns at once. Neither would lead to an answer.
    const bool nothingAsked = network.IsReady(Kind::Interstitial) || !Connected();
    if (OnAdmobInitialized && !network.IsLoading(Kind::Interstitial) && nothingAsked) {
        // Posted rather than called here, so the start-up continues from the queue as it would
        // after a real answer.
        tl::Ref<AdmobHandler_Velmora> self(this);
        tl::MainThreadQueue::Post([self] {
            if (AdmobHandler_Velmora* me = self.get()) me->OnInterstitialLoaded(me->IsInterstitialLoaded());
        });
    } else if (OnAdmobInitialized) {
        startupWaitLeft_ = kStartupWait;
    }
}

bool AdmobHandler_Velmora::IsInterstitialLoaded() const { return Of(ADS::ADMOB).IsReady(Kind::Interstitial); }

void AdmobHandler_Velmora::RequestInterstitial(RequestPage page) {
    if (!Connected()) return;
    AdNetworkHost* facade = AdNetworkHost::Current();
    tl::DesktopAdNetwork& network = Of(ADS::ADMOB);
    tl::Ref<AdmobHandler_Velmora> self(this);
    // Does nothing while a load is running, so there is one answer per load; the running load's
    // answer serves this request too.
    const auto load = [&] {
        if (network.IsLoading(Kind::Interstitial)) return;
        network.Load(Kind::Interstitial, [self](bool loaded) {
            // The SDK answers on its own thread; the game hears it on its own.
            tl::MainThreadQueue::Post([self, loaded] {
                if (AdmobHandler_Velmora* me = self.get()) me->OnInterstitialLoaded(loaded);
            });
        });
    };
    // The menu page skips the ad-to-ad delay and needs no facade. An ad that is already ready is
    // left for Initialize to report.
    if (page == RequestPage::Menu_Page) {
        if (!network.IsReady(Kind::Interstitial)) load();
        return;
    }
    if (!facade) return;
    const ServerDataHandler* data = ServerDataHandler::Instance();
    const float delay = data && data->BaseData ? data->BaseData->AdsDelay.AdToAdDelay : 0.0f;
    // The comparison is strict: with a delay of 30, a lastShown of 30.0 still passes the request
    // on, and 30.1 lets it through. Without a document the delay is 0.
    if (facade->lastShown > delay) {
        if (network.IsReady(Kind::Interstitial)) facade->LoadedAd = ADS::ADMOB;
        else load();
        return;
    }
    tl::Log::Info("Admob Request Still In Delay Time");
    facade->AdvanceInterstitial();
}

void AdmobHandler_Velmora::OnInterstitialLoaded(bool loaded) {
    AdNetworkHost* facade = AdNetworkHost::Current();
    // The start-up waits on this answer in the first scene, whatever its build index.
    std::function<void()> startup = std::exchange(OnAdmobInitialized, nullptr);
    startupWaitLeft_ = 0.0;
    // Settled before startup() runs, because that call may change the active scene.
    const bool firstScene = startup || ActiveSceneIndex() == 0;
    if (firstScene) isIntialized = true;
    if (startup) startup();
    if (!facade) return;
    if (loaded) {
        // Restarts the ad-to-ad delay from the load, not from the showing.
        facade->lastShown = 0.0f;
        // A failure in the first scene is not passed on to another network; the start-up has just
        // been told to go on.
        facade->LoadedAd = ADS::ADMOB;
    } else if (!firstScene) {
        facade->AdvanceInterstitial();
    }
}

void AdmobHandler_Velmora::ShowInterstitial() {
    tl::DesktopAdNetwork& network = Of(ADS::ADMOB);
    if (!network.IsReady(Kind::Interstitial)) return;
    network.Show(Kind::Interstitial, [](ShowResult) {
        tl::MainThreadQueue::Post([] {
            // The start-up ad closed (or could not come up): the menu-ad screen goes on to
            // the game, once.
            if (ActiveSceneIndex() != 1) return;
            // Emptied before the call, so a later close cannot start the game scene again. In
            // other scenes the callback is left untouched.
            if (std::function<void()> next = std::exchange(LoadGameScene, nullptr)) next();
        });
    });
}

void AdmobHandler_Velmora::RequestRewardedVideo() {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    tl::DesktopAdNetwork& network = Of(ADS::ADMOB);
    if (network.IsReady(Kind::Rewarded)) {
        facade->LoadedRewardedAd = ADS::ADMOB;
        return;
    }
    // The load under way will set LoadedRewardedAd or advance when it answers, so nothing is
    // reported now.
    if (network.IsLoading(Kind::Rewarded)) return;
    tl::Ref<AdmobHandler_Velmora> self(this);
    network.Load(Kind::Rewarded, [self](bool loaded) {
        tl::MainThreadQueue::Post([self, loaded] {
            if (AdmobHandler_Velmora* me = self.get()) me->OnRewardedLoaded(loaded);
        });
    });
}

void AdmobHandler_Velmora::OnRewardedLoaded(bool loaded) {
    AdNetworkHost* facade = AdNetworkHost::Current();
    if (!facade) return;
    if (loaded) facade->LoadedRewardedAd = ADS::ADMOB;
    else facade->AdvanceRewardedVideo();
}

void AdmobHandler_Velmora::ShowRewardedVideo() {
    tl::DesktopAdNetwork& network = Of(ADS::ADMOB);
    if (!network.IsReady(Kind::Rewarded)) return;
    // Cleared for each showing; otherwise a reward from an earlier video would hide an early close
    // of this one.
    rewardReported_ = false;
    tl::Ref<AdmobHandler_Velmora> self(this);
    network.Show(Kind::Rewarded, [self](ShowResult result) {
        tl::MainThreadQueue::Post([self, result] {
            AdmobHandler_Velmora* me = self.get();
            AdNetworkHost* facade = AdNetworkHost::Current();
            if (!me || !facade) return;
            if (result == ShowResult::Finished) {
                // Once the reward is earned the close of this video is no longer listened for.
                me->rewardReported_ = true;
                facade->OnRewardedVideoFinished();
            } else if (result == ShowResult::Skipped && !me->rewardReported_) {
                // Cleared before the new request, so that whatever the request writes into the
                // state is not wiped afterwards.
                facade->LoadedRewardedAd = ADS::NONE;
                facade->RequestRewardedVideoAd();
                facade->OnRewardVideoMiddleClosed();
            } else if (result == ShowResult::Failed) {
                // No reward and no early close is reported here; ReportRewarded asks for the next
                // video.
                ReportRewarded(result);
            }
        });
    });
}

bool AdmobHandler_Velmora::IsBannerAdAvailable() const {
    const ServerDataHandler* data = ServerDataHandler::Instance();
    return Connected() && data && data->BaseData && data->BaseData->isBannerAdAvailable;
}

bool AdmobHandler_Velmora::IsMiniBannerAdAvailable() const {
    const ServerDataHandler* data = ServerDataHandler::Instance();
    return Connected() && data && data->BaseData && data->BaseData->isMiniBannerAdAvailable;
}

// Once shown, the banner stays shown even if the connection or the document's flag goes; only
// HideBannerView clears it. The mini banner works the same way.
void AdmobHandler_Velmora::ShowBannerView() {
    // The medium rectangle sits at (20000, 55), off every screen the game has.
    if (bannerShown || IsBannerAdAvailable()) bannerShown = true;
}

void AdmobHandler_Velmora::ShowMiniBannerView() {
    if (miniBannerShown || IsMiniBannerAdAvailable()) miniBannerShown = true;
}

void AdmobHandler_Velmora::HideBannerView() { bannerShown = false; }

void AdmobHandler_Velmora::HideMiniBannerView() { miniBannerShown = false; }
