#include "services/PluginManager.h"

#include <string_view>

#include "core/LevelEvents.h"
#include "core/PreferenceKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/sdk/RewardedVideo.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/ProgressLinks.h"
#include "services/ServiceComponents.h"
#include "services/ServiceStandIn.h"
#include "services/StackManager.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/games/GamesComponents.h"
#include "services/games/GooglePlayGamesHandler.h"

namespace {

// A request of a service that is not wired in yet: the facade's own line, then the stand-in's.
void Asked(const char* call, std::string_view service, std::string_view request) {
    tl::Log::Info(std::string("PluginManager.") + call);
    ServiceStandIn::Unavailable(service, request);
}

}  // namespace

PluginManager* PluginManager::EnsureCreated() {
    if (PluginManager* live = Instance()) return live;
    // With no live facade, an object of this name may still exist, for example one placed in a
    // scene. It is reused, so that there are not two objects answering to the name the native
    // companion uses.
    tl::GameObject* services = tl::GameObject::Find(kObjectName);
    if (!services) {
        services = tl::GameObject::Create(kObjectName);
        tl::DontDestroyOnLoad(services);
    }
    PluginManager* facade = services->GetComponent<PluginManager>();
    // Each component is added only when the object lacks it, so an object that already carries
    // some of them gets no duplicates.
    if (!facade) facade = services->AddComponent<PluginManager>();
    if (!services->GetComponent<VelmoraLibHandler_Velmora>()) services->AddComponent<VelmoraLibHandler_Velmora>();
    if (!services->GetComponent<StackManager>()) services->AddComponent<StackManager>();
    if (!services->GetComponent<AnalyticsHandler_Velmora>()) services->AddComponent<AnalyticsHandler_Velmora>();
    AddStartupComponents(services);
    AddGamesComponents(services);
    return facade;
}

void PluginManager::Awake() {
    SetInstance(this);
    using Bridge = VelmoraLibHandler_Velmora;
    // The bridge's events are connected with this facade as their owner. An accepted share opens
    // the common share rather than one particular app, and the coins of an accepted promo code go
    // straight to OnPromoCodeSuccess.
    Bridge::ShareAccepted.Connect(this, [this] { NativeShare(::NativeShare::COMMON); });
    Bridge::StorePageAsked.Connect(this, [this] { RateUS(); });
    Bridge::PromoCodeAccepted.Connect(this, [this](int coins) { OnPromoCodeSuccess(coins); });
    // The progress store's toasts (coins paid, a train bought) reach the screen through the
    // facade of the moment; one made for a test and gone again must not be called.
    ProgressLinks::ShowToast = [](const std::string& msg) {
        if (PluginManager* facade = Instance()) facade->ShowToast(msg);
    };
    // As with the toasts, the hook captures no facade and looks it up when the answer comes,
    // because a sign-in can outlast the facade that was alive when it started.
    GooglePlayGamesHandler::FacadeOnSignIn = [](bool signedIn) {
        if (PluginManager* facade = Instance()) facade->OnSignIn(signedIn);
    };
    GooglePlayGamesHandler::FacadeOnSignOut = [](bool signedIn) {
        if (PluginManager* facade = Instance()) facade->OnSignOut(signedIn);
    };
}

void PluginManager::RequestInterstitial() { Asked("RequestInterstitial", "Ad networks", "interstitial request"); }

void PluginManager::ShowLevelCompletedInterstitialAd() { Asked("ShowLevelCompletedInterstitialAd", "Ad networks", "level completed interstitial"); }

void PluginManager::ShowLevelFailedInterstitialAd() { Asked("ShowLevelFailedInterstitialAd", "Ad networks", "level failed interstitial"); }

void PluginManager::ShowRewardedVideoAd(RewardType_Velmora placement) {
    tl::Log::Line("PluginManager.ShowRewardedVideoAd ", placement);
    // The other rewards come with the ad services; the continue after a crash needs only this.
    tl::RewardedVideo::Show(tl::EnumToString(placement), this, [placement](bool watched) {
        // A video that was not watched to the end raises nothing, and neither does a watched one
        // for another placement. Only WatchToResume raises the event that lets the run go on.
        if (!watched || placement != RewardType_Velmora::WatchToResume) return;
        LevelEvents::ContinueWatched.Raise();
    });
}

void PluginManager::RequestRewardedVideoAd() { Asked("RequestRewardedVideoAd", "Ad networks", "rewarded video request"); }

// Only the log hears of this; the continue is raised by the callback in ShowRewardedVideoAd.
void PluginManager::OnRewardedVideoFinished() { tl::Log::Info("PluginManager.OnRewardedVideoFinished"); }

void PluginManager::OnRewardVideoMiddleClosed() { tl::Log::Info("PluginManager.OnRewardVideoMiddleClosed"); }

void PluginManager::MoreGames() { Asked("MoreGames", "Cross-promotion", "more games"); }

void PluginManager::RateUS() { Asked("RateUS", "Store page", "rate us"); }

void PluginManager::NativeShare(::NativeShare nativeShare) {
    // Logged before the bridge is looked up, so the request shows in the log even when there is no
    // bridge to carry it out.
    tl::Log::Line("PluginManager.NativeShare ", nativeShare);
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance()) bridge->NativeSharing(nativeShare, kShareMessage);
}

void PluginManager::SetReachedPage(AnalyticsHandler_Velmora::Page page) {
    // Without an analytics handler the page event is dropped, not kept for later. The same holds
    // for the three overloads below.
    if (AnalyticsHandler_Velmora* analytics = AnalyticsHandler_Velmora::Instance()) analytics->SetReachedPage(page);
}

void PluginManager::SetReachedPage(const std::string& page) {
    if (AnalyticsHandler_Velmora* analytics = AnalyticsHandler_Velmora::Instance()) analytics->SetReachedPage(page);
}

void PluginManager::SetReachedPage(AnalyticsHandler_Velmora::Page page, int levelNo) {
    if (AnalyticsHandler_Velmora* analytics = AnalyticsHandler_Velmora::Instance()) analytics->SetReachedPage(page, levelNo);
}

void PluginManager::SetReachedPage(const std::string& page, int levelNo) {
    if (AnalyticsHandler_Velmora* analytics = AnalyticsHandler_Velmora::Instance()) analytics->SetReachedPage(page, levelNo);
}

void PluginManager::ShowAcheivments() {
    // The sign-in type carries what the player asked to see, so the handler knows it once the
    // sign-in is through. ShowLeaderboard works the same way.
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->SignIn(SignInType::ACHEIVMENTS);
}

void PluginManager::ShowLeaderboard() {
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->SignIn(SignInType::LEADERBOARD);
}

void PluginManager::GoogleSignIn() {
    GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get();
    if (!games) return;
    if (games->isSignIn) games->Logout();
    else games->SignIn(SignInType::NONE);
}

void PluginManager::GoogleSignInOnStart() {
    // Unlike GoogleSignIn this never signs out, so calling it at start cannot end a session that
    // is already open.
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->SignIn(SignInType::NONE);
}

void PluginManager::UnlockAchievment(const std::string& id) {
    // An unlock is reported as progress of 100 percent; partial progress is not reported from
    // here.
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->ReportProgress(id, 100.0);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, std::int64_t score) {
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->ReportScore(id, score);
}

// Reached through the hook set in Awake; the answer is only logged.
void PluginManager::OnSignIn(bool isSignIn) { tl::Log::Line("PluginManager.OnSignIn ", isSignIn); }

void PluginManager::OnSignOut(bool isSignIn) { tl::Log::Line("PluginManager.OnSignOut ", isSignIn); }

void PluginManager::ShowToast(const std::string& msg) {
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance()) bridge->ShowToast(msg);
}

void PluginManager::ShowLoading() {
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance()) bridge->ShowLoading();
}

void PluginManager::DismissLoading() {
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance()) bridge->DismissLoading();
}

void PluginManager::ShowDelayToast(float delay, const std::string& msg) {
    // A delayed call dies with its owner: a facade gone by then shows nothing.
    Invoke("ShowDelayToast", delay, [this, msg] { ShowToast(msg); });
}

void PluginManager::ShowPromoPage(const std::string& msg, const std::string& yesButtonName,
                                  const std::string& noButtonName) {
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance())
        bridge->ShowAlertPromoCode(msg, yesButtonName, noButtonName, NativeDialogType::PROMOPAGE);
}

void PluginManager::OnPromoCodeSuccess(int gift) {
    // A missing balance counts as 0: a gift of 50 saves 50 on a fresh install and 170 on a stored
    // 120. The coins are stored before the toast, so they are credited even when no bridge is
    // there to show it.
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, tl::PlayerPrefs::GetInt(PreferenceKeys::Coins, 0) + gift);
    ShowToast(VelmoraLibHandler_Velmora::Text("Promo Code Applied Successfully..!"));
}

// Only the continue after a crash is answered so far (ShowRewardedVideoAd above).
bool PluginManager::CanShowRewardedVideo(RewardType_Velmora placement) { return placement == RewardType_Velmora::WatchToResume; }

// MoreGames only writes to the log, so its button stays hidden; CanRate answers false for the same
// reason with RateUS.
bool PluginManager::CanOpenMoreGames() { return false; }

// Sharing copies the message and link to the clipboard, which needs no network.
bool PluginManager::CanShare() { return true; }

bool PluginManager::CanShowAchievements() { return true; }

bool PluginManager::CanShowLeaderboards() { return true; }

bool PluginManager::CanRate() { return false; }
