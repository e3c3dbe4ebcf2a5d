// The facade's ad part: the ad state, the walk over the configured network lists, the
// ad-to-ad timer, the timed level interstitials and the showing of ads.
#include <string>

#include "core/LevelEvents.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServerDocument.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/ads/AdNetworkLink.h"
#include "services/ads/AdmobHandler_Velmora.h"
#include "services/ads/EngineAdsHandler_Velmora.h"
#include "services/ads/FacebookAdsHandler.h"
#include "services/ads/IronSourceHandler.h"
#include "services/ads/VungleAdHandler_Velmora.h"

namespace {

// The current ad configuration, or null while the handler or its document is absent. The handler
// owns the document, so callers ask again on each use instead of keeping the pointer, and each
// must cope with null.
const BaseData* Config() {
    const ServerDataHandler* data = ServerDataHandler::Instance();
    return data && data->BaseData ? data->BaseData.get() : nullptr;
}

// A range test over the enum: it holds only while the networks lie between ENGINEADS and FACEBOOK,
// both included.
bool IsNetwork(int entry) { return entry >= static_cast<int>(ADS::ENGINEADS) && entry <= static_cast<int>(ADS::FACEBOOK); }

// One list's walk: the fields that differ between interstitials and rewarded videos.
struct Walk {
    // These references point at the facade's own members, so a step writes its result back even
    // though Walk is passed by value. The list is borrowed from the configuration, so a Walk must
    // not outlive the call that builds it.
    ADS& loaded;
    int& index;
    int& countInGame;
    int& rotation;
    int backupCount;
    int showingType;
    const std::vector<int>& list;
};

// Used when there is no configuration. It must live as long as the program, because the requests
// bind a reference to it.
const std::vector<int> kNoList;

// The rotation request: the cursor moves on one network per request and wraps; a back-up
// rotation rotates only over its leading group.
int RotationStart(Walk w) {
    // With five networks in plain rotation the cursor goes 3, 4, 0. With a back-up rotation whose
    // leading group has two, it goes 0, 1, 0, and the tried count starts again at 1 for the
    // network about to be asked. An empty list gives 0, which the request then finds out of range
    // and ends with NONE.
    ++w.rotation;
    if (w.showingType == static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL)) {
        w.countInGame = 1;
        if (w.rotation >= w.backupCount) w.rotation = 0;
    }
    if (w.rotation >= static_cast<int>(w.list.size())) w.rotation = 0;
    return w.rotation;
}

// The advance step: the next network to ask after one had nothing.
int NextIndex(Walk w) {
    // Example with a leading group of 2 in a list of 4, starting at index 1 with a count of 1: the
    // next index is 2, which wraps to 0 as the group is not yet used up. The following miss has a
    // count of 2, so the walk leaves the group for index 2, then goes to 3. The order is 1, 0, 2,
    // 3, and the count then returns to 1.
    const int k = w.backupCount;
    const int n = static_cast<int>(w.list.size());
    int i = w.index + 1;
    int& c = w.countInGame;
    // The index requests turn away a call while the state is LOADING, so the state must be cleared
    // before the next network can be asked.
    w.loaded = ADS::NEWREQUEST;
    if (w.showingType == static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL)) {
        if (i == k && c < k) i = 0;        // wrap inside the rotating group
        else if (c == k) i = k;            // the whole group was tried: on to the first back-up
        c = (c == n) ? 1 : c + 1;
    }
    if (i >= n) i = 0;
    // The cursor follows the walk, so a later rotating request goes on from the network reached
    // here instead of the one where the walk began.
    w.rotation = i;
    return i;
}

}  // namespace

void PluginManager::WalkGuard::Begin() {
    // Starts a round for a fresh request. Time is unscaled, so a paused or slowed game does not
    // make a slow round look quick.
    misses = 0;
    roundStart = tl::Time::unscaledTime();
}

bool PluginManager::WalkGuard::RoundOfQuickMisses(std::size_t listLength) {
    // Counts misses until there is one for each list entry: with three entries the first two
    // return false and the third checks the time. Only a round that took less than kQuickRound
    // stops the walk; a slower one may go round again. Either way the next miss opens a new round.
    if (++misses < static_cast<int>(listLength)) return false;
    const double now = tl::Time::unscaledTime();
    const bool quick = now - roundStart < kQuickRound;
    misses = 0;
    roundStart = now;
    return quick;
}

bool PluginManager::isInternetAvailable() const { return ad_network::Connected(); }

void PluginManager::Update() {
    // The ad timer starts at the ad-to-ad delay once the configuration is in: the first
    // AdMob request of a run need not wait.
    if (!configurationSeen_) {
        if (const BaseData* config = Config()) {
            // The timer is set from the configuration once; later frames only add to it, and a
            // changed delay does not set it again.
            configurationSeen_ = true;
            lastShown = config->AdsDelay.AdToAdDelay;
        }
    }
    // Scaled game time, so the ad-to-ad wait stands still while the game's time is stopped.
    lastShown += tl::Time::deltaTime();
    tl::DesktopAdNetwork::Poll();
}

void PluginManager::RequestInterstitial() {
    tl::Log::Info("PluginManager.RequestInterstitial");
    const BaseData* config = Config();
    if (!config) return;
    const auto type = config->InterstitialAdsShowingType;
    // The normal mode starts each request at the head of the list; the other modes take their
    // start from the rotation cursor.
    if (type == static_cast<int>(ADSHOWINGTYPE::NORMAL)) return RequestInterstitial(0);
    Walk w{LoadedAd, RequestInterstitialIndex, BackupRotationalInterstitialAdsCountInGame, RotationInterstitialAdsPreference,
           config->BackupRotationalInterstitialAdsCount, type, config->InterstitialAds};
    RequestInterstitial(RotationStart(w));
}

void PluginManager::RequestInterstitial(int index) {
    // Only an idle state lets a request through. LOADING means one is already under way, and a
    // network's name means its ad is ready and would be lost to a new request.
    if (LoadedAd != ADS::NEWREQUEST && LoadedAd != ADS::NONE) return;
    if (!isInternetAvailable()) return;
    const BaseData* config = Config();
    const std::vector<int>& list = config ? config->InterstitialAds : kNoList;
    // A fresh request opens a new round of misses; a step made by AdvanceInterstitial goes on
    // counting in the current one.
    if (!interstitialGuard_.advancing) interstitialGuard_.Begin();
    // At most two passes: the first for the given index and, if that entry is no network, a second
    // from index 0.
    for (bool restarted = false;;) {
        // Set before the network is asked, so a network that answers within the call has its
        // result kept rather than overwritten.
        LoadedAd = ADS::LOADING;
        if (index < 0 || index >= static_cast<int>(list.size())) {
            // An empty list or a bad index ends as NONE, not LOADING, so later requests are still
            // let through.
            LoadedAd = ADS::NONE;
            break;
        }
        // Kept because AdvanceInterstitial counts on from the entry asked last.
        RequestInterstitialIndex = index;
        const int entry = list[static_cast<std::size_t>(index)];
        if (entry == static_cast<int>(ADS::APPLOVIN)) {
            tl::Log::Info("PluginManager: APPLOVIN has no interstitials here; the request stays open");
            break;
        }
        if (IsNetwork(entry)) {
            tl::Log::Line("PluginManager.RequestInterstitial ", static_cast<ADS>(entry));
            switch (static_cast<ADS>(entry)) {
                case ADS::ENGINEADS: if (auto* w = EngineAdsHandler_Velmora::Instance()) w->RequestInterstitial(); break;
                case ADS::ADMOB: if (auto* w = AdmobHandler_Velmora::Instance()) w->RequestInterstitial(RequestPage::Game_Page); break;
                case ADS::VUNGLE: if (auto* w = VungleAdHandler_Velmora::Instance()) w->RequestInterstitial(); break;
                case ADS::IRONSOURCE: if (auto* w = IronSourceHandler::Instance()) w->RequestInterstitial(); break;
                case ADS::FACEBOOK: if (auto* w = FacebookAdsHandler::Instance()) w->RequestInterstitial(); break;
                default: break;
            }
            break;
        }
        // Not a network: the walk starts again from the first entry, once; a list that
        // does not start with a network is not walked at all.
        LoadedAd = ADS::NEWREQUEST;
        RequestInterstitialIndex = 0;
        if (restarted || index == 0) {
            tl::Log::Warning("PluginManager: the interstitial list starts with " + std::to_string(entry) +
                             ", which is no network; no interstitial is asked for");
            LoadedAd = ADS::NONE;
            break;
        }
        restarted = true;
        index = 0;
    }
}

void PluginManager::AdvanceInterstitial() {
    const BaseData* config = Config();
    if (!config) return;
    Walk w{LoadedAd, RequestInterstitialIndex, BackupRotationalInterstitialAdsCountInGame, RotationInterstitialAdsPreference,
           config->BackupRotationalInterstitialAdsCount, config->InterstitialAdsShowingType, config->InterstitialAds};
    // Taken before the guard is asked, since NextIndex also moves the cursor: even when the walk
    // stops here, the next rotating request starts further along.
    const int next = NextIndex(w);
    if (interstitialGuard_.RoundOfQuickMisses(config->InterstitialAds.size())) {
        tl::Log::Info("PluginManager: no network has an interstitial; the request stops after one round");
        // NONE leaves the way open for a later request, while OnNoAdsFound takes down a loading
        // display that may be waiting for this ad.
        LoadedAd = ADS::NONE;
        return OnNoAdsFound();
    }
    // The flag tells RequestInterstitial to keep the miss count. Without it each step would set
    // the count back to 0, and a list of two or more networks that all miss at once would be
    // walked without end.
    interstitialGuard_.advancing = true;
    RequestInterstitial(next);
    interstitialGuard_.advancing = false;
}

void PluginManager::ShowInterstialAd() {
    if (!isInternetAvailable()) return;
    switch (LoadedAd) {
        case ADS::ENGINEADS: if (auto* w = EngineAdsHandler_Velmora::Instance()) w->ShowInterstitial(); break;
        case ADS::ADMOB: if (auto* w = AdmobHandler_Velmora::Instance()) w->ShowInterstitial(); break;
        case ADS::VUNGLE: if (auto* w = VungleAdHandler_Velmora::Instance()) w->ShowInterstitial(); break;
        case ADS::IRONSOURCE: if (auto* w = IronSourceHandler::Instance()) w->ShowInterstitial(); break;
        case ADS::FACEBOOK: if (auto* w = FacebookAdsHandler::Instance()) w->ShowInterstitial(); break;
        default: break;
    }
    // A request still on its way, including one the network started while showing, keeps its
    // LOADING state; NONE here would let a second request in beside it. Any other state is spent
    // by the show.
    if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    // Reported before the connection is checked, so levels completed offline count as well.
    SetReachedPage(AnalyticsHandler_Velmora::Page::Level_Completed);
    if (!isInternetAvailable()) return;
    const BaseData* config = Config();
    // The ad is chosen when the delay ends, not now, so one that finishes loading in the meantime
    // can still be shown. Without a configuration the delay is 1 second.
    Invoke("ShowLevelCompletedInterstitialAd", config ? config->AdsDelay.LevelCompletedDelay : 1.0f, [this] { ShowInterstialAd(); });
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    SetReachedPage(AnalyticsHandler_Velmora::Page::Pause_To_Home);
    if (!isInternetAvailable()) return;
    const BaseData* config = Config();
    // Leaving from the pause screen shares the delay of a completed level.
    Invoke("ShowPauseToHomeInterstitalAd", config ? config->AdsDelay.LevelCompletedDelay : 1.0f, [this] { ShowInterstialAd(); });
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    const BaseData* config = Config();
    const bool alternate = config && config->isalterAds;
    // With alternating ads on, the count before this failure decides: 0, 2 and 4 start an ad, 1
    // and 3 do not, so the first failure shows one and the second is skipped. The count grows on
    // skipped failures too, or the turn would never change. A skipped failure also reports no
    // page.
    const bool start = !alternate || LevelFailCount % 2 == 0;
    ++LevelFailCount;
    if (!start) return;
    if (alternate) tl::Log::Info("Level Failed Ad Called");
    SetReachedPage(AnalyticsHandler_Velmora::Page::Level_Failed);
    if (!isInternetAvailable()) return;
    Invoke("ShowLevelFailedInterstitialAd", config ? config->AdsDelay.LevelFailedDelay : 1.0f, [this] { ShowInterstialAd(); });
}

void PluginManager::RequestRewardedVideoAd() {
    const BaseData* config = Config();
    if (!config) return;
    const auto type = config->RewardedAdsShowingType;
    if (type == static_cast<int>(ADSHOWINGTYPE::NORMAL)) return RequestRewardedVideoAd(0);
    // Rewarded videos have an index, cursor and count of their own, so their walk and the
    // interstitial walk do not move each other.
    Walk w{LoadedRewardedAd, RewardedVideoAdIndex, BackupRotationalRewardedAdsCountInGame, RotationRewardedAdsPreference,
           config->BackupRotationalRewardedAdsCount, type, config->RewardVideoAds};
    RequestRewardedVideoAd(RotationStart(w));
}

void PluginManager::RequestRewardedVideoAd(int index) {
    // The same gate as for interstitials: offline, under way or already loaded, nothing is asked.
    if (!isInternetAvailable() || (LoadedRewardedAd != ADS::NEWREQUEST && LoadedRewardedAd != ADS::NONE)) return;
    const BaseData* config = Config();
    const std::vector<int>& list = config ? config->RewardVideoAds : kNoList;
    LoadedRewardedAd = ADS::LOADING;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        LoadedRewardedAd = ADS::NONE;
        return;
    }
    RewardedVideoAdIndex = index;
    const int entry = list[static_cast<std::size_t>(index)];
    // Unlike the interstitial walk, this one does not go back to the first entry; it stops at the
    // entry it was given.
    if (!IsNetwork(entry)) {
        tl::Log::Info("PluginManager: rewarded entry " + std::to_string(entry) + " is no network we can ask; the request stays open");
        return;
    }
    // Reached only when a network is really about to be asked, so requests turned away above do
    // not reset the round.
    if (!rewardedGuard_.advancing) rewardedGuard_.Begin();
    tl::Log::Line("PluginManager.RequestRewardedVideoAd ", static_cast<ADS>(entry));
    switch (static_cast<ADS>(entry)) {
        case ADS::ENGINEADS: if (auto* w = EngineAdsHandler_Velmora::Instance()) w->RequestRewardedVideo(); break;
        case ADS::ADMOB: if (auto* w = AdmobHandler_Velmora::Instance()) w->RequestRewardedVideo(); break;
        case ADS::VUNGLE: if (auto* w = VungleAdHandler_Velmora::Instance()) w->RequestRewardedVideo(); break;
        case ADS::IRONSOURCE: if (auto* w = IronSourceHandler::Instance()) w->RequestRewardedVideo(); break;
        case ADS::FACEBOOK: if (auto* w = FacebookAdsHandler::Instance()) w->RequestRewardedVideo(); break;
        default: break;
    }
}

void PluginManager::AdvanceRewardedVideo() {
    const BaseData* config = Config();
    if (!config) return;
    Walk w{LoadedRewardedAd, RewardedVideoAdIndex, BackupRotationalRewardedAdsCountInGame, RotationRewardedAdsPreference,
           config->BackupRotationalRewardedAdsCount, config->RewardedAdsShowingType, config->RewardVideoAds};
    // Same order as in AdvanceInterstitial: step first, then the guard, then the next request with
    // the flag held so that the miss count goes on.
    const int next = NextIndex(w);
    if (rewardedGuard_.RoundOfQuickMisses(config->RewardVideoAds.size())) {
        tl::Log::Info("PluginManager: no network has a rewarded video; the request stops after one round");
        LoadedRewardedAd = ADS::NONE;
        return OnNoAdsFound();
    }
    rewardedGuard_.advancing = true;
    RequestRewardedVideoAd(next);
    rewardedGuard_.advancing = false;
}

void PluginManager::ShowRewardedVideoAd(RewardType_Velmora placement) {
    tl::Log::Line("PluginManager.ShowRewardedVideoAd ", placement);
    using Bridge = VelmoraLibHandler_Velmora;
    if (!isInternetAvailable()) return ShowToast(Bridge::Text("Network Not Available"));
    // These three states mean that no video is ready; any other value names the network that has
    // one.
    if (LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::LOADING || LoadedRewardedAd == ADS::NEWREQUEST) {
        ShowToast(Bridge::Text("Please Wait Ad Loading"));
        if (NoRewardedVideoAdsFound) NoRewardedVideoAdsFound();
        // The toast says to wait: with nothing on its way, one is asked for now.
        if (LoadedRewardedAd == ADS::NONE) RequestRewardedVideoAd();
        return;
    }
    // Set before the network shows anything, because OnRewardedVideoFinished reads it to decide
    // what the player is paid.
    RewardPlacement = placement;
    const BaseData* config = Config();
    const std::vector<int>& list = config ? config->RewardVideoAds : kNoList;
    RewardedVideoAdsCount = static_cast<int>(list.size());
    // The index comes from an earlier request and the list is read anew, so it may be shorter now,
    // or empty without a configuration. An index of 2 in a list of 2 shows nothing.
    if (RewardedVideoAdIndex >= RewardedVideoAdsCount) return;
    // The network asked last shows, whichever answered.
    switch (static_cast<ADS>(list[static_cast<std::size_t>(RewardedVideoAdIndex)])) {
        case ADS::ENGINEADS: if (auto* w = EngineAdsHandler_Velmora::Instance()) w->ShowRewardedVideo(); break;
        case ADS::ADMOB: if (auto* w = AdmobHandler_Velmora::Instance()) w->ShowRewardedVideo(); break;
        case ADS::VUNGLE: if (auto* w = VungleAdHandler_Velmora::Instance()) w->ShowRewardedVideo(); break;
        case ADS::IRONSOURCE: if (auto* w = IronSourceHandler::Instance()) w->ShowRewardedVideo(); break;
        case ADS::FACEBOOK: if (auto* w = FacebookAdsHandler::Instance()) w->ShowRewardedVideo(); break;
        default: break;
    }
    // As for interstitials: a request begun during the show keeps LOADING, so only a used-up state
    // becomes NONE.
    if (LoadedRewardedAd != ADS::LOADING) LoadedRewardedAd = ADS::NONE;
}

void PluginManager::OnRewardedVideoFinished() {
    tl::Log::Info("PluginManager.OnRewardedVideoFinished");
    // Paid on the game thread, in a later frame, whatever thread the network reported on.
    tl::MainThreadQueue::Post([] {
        // A handler set here replaces the whole default below: neither the next request nor the
        // continue event happens unless it sees to them.
        if (MainThreadOnRewardedFinished) return MainThreadOnRewardedFinished();
        // Looked up when the posted work runs, as the facade that received the report may be gone
        // by then.
        PluginManager* facade = Instance();
        if (!facade) return;
        // The next video is asked for at once, so it can load while the player goes on.
        // RewardPlacement still names the video just watched, since only showing another one sets
        // it here.
        facade->RequestRewardedVideoAd();
        if (facade->RewardPlacement == RewardType_Velmora::WatchToResume) LevelEvents::ContinueWatched.Raise();
    });
}

void PluginManager::OnRewardVideoMiddleClosed() {
    tl::Log::Info("PluginManager.OnRewardVideoMiddleClosed");
    // A set handler takes over completely; otherwise the next video is requested and no reward is
    // paid.
    if (RewardVideoMiddleClosed) return RewardVideoMiddleClosed();
    RequestRewardedVideoAd();
}

// Both walks end here when a quick round finds nothing.
void PluginManager::OnNoAdsFound() { DismissLoading(); }


void PluginManager::AddAdComponents(tl::GameObject* services) {
    // Set before the handlers are added, so they can reach the host from their first moment. It
    // looks the facade up on each call and gives null when there is none.
    AdNetworkHost::Current = [] { return static_cast<AdNetworkHost*>(Instance()); };
    if (!services->GetComponent<EngineAdsHandler_Velmora>()) services->AddComponent<EngineAdsHandler_Velmora>();
    if (!services->GetComponent<AdmobHandler_Velmora>()) services->AddComponent<AdmobHandler_Velmora>();
    if (!services->GetComponent<VungleAdHandler_Velmora>()) services->AddComponent<VungleAdHandler_Velmora>();
    if (!services->GetComponent<IronSourceHandler>()) services->AddComponent<IronSourceHandler>();
    if (!services->GetComponent<FacebookAdsHandler>()) services->AddComponent<FacebookAdsHandler>();
    // The ad screen takes its texts from the same lookup as the facade's toasts.
    tl::DesktopAdScreen::SetTextLookup([](const std::string& key) { return VelmoraLibHandler_Velmora::Text(key); });
}

void PluginManager::RegisterAdPaths() {
    using tl::Inspector;
    // The paths find the facade at each use, so they stay valid when it is replaced and give null
    // while there is none.
    auto facade = [] { return Instance(); };
    Inspector::BindVia<ADS>("PluginManager.LoadedAd", [facade] { return facade() ? &facade()->LoadedAd : nullptr; });
    Inspector::BindVia<ADS>("PluginManager.LoadedRewardedAd",
                            [facade] { return facade() ? &facade()->LoadedRewardedAd : nullptr; });
    Inspector::BindVia<float>("PluginManager.lastShown", [facade] { return facade() ? &facade()->lastShown : nullptr; });
    Inspector::BindVia<RewardType_Velmora>("PluginManager.RewardPlacement",
                                           [facade] { return facade() ? &facade()->RewardPlacement : nullptr; });
    Inspector::Bind("PluginManager.LevelFailCount", &LevelFailCount);
    // Test set-up: a run started in a level has no connection and only the packaged
    // document; these give it both, as a configured server would.
    Inspector::Register(
        "PluginManager.isInternetAvailable", [] { return nlohmann::json(ad_network::Connected()); },
        [](const nlohmann::json& value) -> std::string {
            // A setter answers with the reason for a refusal; an empty string means the value was
            // taken.
            if (!value.is_boolean()) return "expected true or false";
            const bool online = value.get<bool>();
            // Replaces the connection test with a fixed answer, which holds until something sets
            // Connectivity again.
            VelmoraLibHandler_Velmora::Connectivity = [online] { return online; };
            return {};
        });
    Inspector::Register(
        "PluginManager.DesktopAdNetworks",
        [] {
            const BaseData* config = Config();
            // Reports that there is no value, which an empty result could not tell apart from an
            // empty setting.
            if (!config) throw Inspector::NoValue("no base document");
            return WriteServerDocument(*config).value("DesktopAdNetworks", nlohmann::json());
        },
        [](const nlohmann::json& value) -> std::string {
            ServerDataHandler* data = ServerDataHandler::Instance();
            if (!data || !data->BaseData) return "no base document";
            if (!value.is_object()) return "expected an object of networks";
            ::BaseData changed = *data->BaseData;
            // Only this section is reset, on a copy. Networks left out of the new value therefore
            // fall back to their defaults instead of keeping earlier settings, while the rest of
            // the document carries over.
            changed.DesktopAdNetworks = ::DesktopAdNetworks{};
            DocumentRead<::BaseData> read = ReadServerDocument(nlohmann::json{{"DesktopAdNetworks", value}}.dump(), changed);
            *data->BaseData = read.document;
            return {};
        });
    Inspector::Register("DesktopAdScreen.open", [] { return nlohmann::json(tl::DesktopAdScreen::IsOpen()); });
    Inspector::Register("DesktopAdScreen.network", [] { return nlohmann::json(tl::DesktopAdScreen::Current().network); });
    Inspector::Register("DesktopAdScreen.secondsLeft", [] { return nlohmann::json(tl::DesktopAdScreen::SecondsLeft()); });
}

// Every placement can ask: with no ad ready the player hears why.
bool PluginManager::CanShowRewardedVideo(RewardType_Velmora) { return true; }
