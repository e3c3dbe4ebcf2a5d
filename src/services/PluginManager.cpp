#include "services/PluginManager.h"

#include <string_view>

#include "core/LevelEvents.h"
#include "core/PreferenceKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/UrlOpener.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/ProgressLinks.h"
#include "services/ServiceComponents.h"
#include "services/ServiceStandIn.h"
#include "services/StackManager.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/games/GamesComponents.h"
#include "services/games/GooglePlayGamesHandler.h"
#include "services/social/LoginHandler.h"
#include "services/notifications/LocalNotificationHandler_Velmora.h"
#include "services/rate/RateShareSettings.h"
#include "services/ServerDataHandler.h"
#include "services/promo/PromoSettings.h"

PluginManager* PluginManager::EnsureCreated() {
    if (PluginManager* live = Instance()) return live;
    tl::GameObject* services = tl::GameObject::Find(kObjectName);
    if (!services) {
        services = tl::GameObject::Create(kObjectName);
        tl::DontDestroyOnLoad(services);
    }
    PluginManager* facade = services->GetComponent<PluginManager>();
    if (!facade) facade = services->AddComponent<PluginManager>();
    if (!services->GetComponent<VelmoraLibHandler_Velmora>()) services->AddComponent<VelmoraLibHandler_Velmora>();
    if (!services->GetComponent<StackManager>()) services->AddComponent<StackManager>();
    if (!services->GetComponent<AnalyticsHandler_Velmora>()) services->AddComponent<AnalyticsHandler_Velmora>();
    if (!services->GetComponent<LoginHandler>()) services->AddComponent<LoginHandler>();
    if (!services->GetComponent<LocalNotificationHandler_Velmora>()) services->AddComponent<LocalNotificationHandler_Velmora>();
    AddStartupComponents(services);
    AddGamesComponents(services);
    AddAdComponents(services);
    return facade;
}

void PluginManager::Awake() {
    SetInstance(this);
    RegisterAdPaths();
    using Bridge = VelmoraLibHandler_Velmora;
    Bridge::ShareAccepted.Connect(this, [this] { NativeShare(::NativeShare::COMMON); });
    Bridge::StorePageAsked.Connect(this, [this] { RateUS(); });
    Bridge::PromoCodeAccepted.Connect(this, [this](int coins) { OnPromoCodeSuccess(coins); });
    // The progress store's toasts (coins paid, a train bought) reach the screen through the
    // facade of the moment; one made for a test and gone again must not be called.
    ProgressLinks::ShowToast = [](const std::string& msg) {
        if (PluginManager* facade = Instance()) facade->ShowToast(msg);
    };
    GooglePlayGamesHandler::FacadeOnSignIn = [](bool signedIn) {
        if (PluginManager* facade = Instance()) facade->OnSignIn(signedIn);
    };
    GooglePlayGamesHandler::FacadeOnSignOut = [](bool signedIn) {
        if (PluginManager* facade = Instance()) facade->OnSignOut(signedIn);
    };
}

void PluginManager::MoreGames() {
    tl::Log::Info("PluginManager.MoreGames");
    const CommonData* common = PromoSettings::Common();
    if (!CanOpenMoreGames() || !common) {
        ServiceStandIn::Unavailable("Cross-promotion", "more games");
        return;
    }
    // An app id opens that app's page; anything else names the publisher.
    const std::string& target = common->MoreGames;
    tl::UrlOpener::Open(target.find('.') != std::string::npos ? PromoSettings::StorePage(target)
                                                               : PromoSettings::PublisherPage(target));
}

void PluginManager::RateUS() {
    tl::Log::Info("PluginManager.RateUS");
    // The update dialog's "Update" goes to the update address, which the start-up opens.
    const VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    if (bridge && bridge->nativeDialogType == NativeDialogType::UPDATEPOPUP) return;
    tl::UrlOpener::Open(RateShareSettings::RatingAddress());
}

void PluginManager::NativeShare(::NativeShare nativeShare) {
    tl::Log::Line("PluginManager.NativeShare ", nativeShare);
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance()) {
        // A target without a text of its own passes the game's message and link.
        const std::string text = RateShareSettings::ConfiguredShareText(nativeShare);
        bridge->NativeSharing(nativeShare, text.empty() ? std::string(kShareMessage) : text);
    }
}

void PluginManager::SetReachedPage(AnalyticsHandler_Velmora::Page page) {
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
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->SignIn(SignInType::NONE);
}

void PluginManager::UnlockAchievment(const std::string& id) {
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->ReportProgress(id, 100.0);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, std::int64_t score) {
    if (GooglePlayGamesHandler* games = GooglePlayGamesHandler::Instance.get()) games->ReportScore(id, score);
}

void PluginManager::OnSignIn(bool isSignIn) { tl::Log::Line("PluginManager.OnSignIn ", isSignIn); }

void PluginManager::OnSignOut(bool isSignIn) { tl::Log::Line("PluginManager.OnSignOut ", isSignIn); }

void PluginManager::Login(LoginType loginType) {
    if (LoginHandler* login = LoginHandler::Instance()) login->Login(loginType);
}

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
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, tl::PlayerPrefs::GetInt(PreferenceKeys::Coins, 0) + gift);
    ShowToast(VelmoraLibHandler_Velmora::Text("Promo Code Applied Successfully..!"));
}

// Only a target the server named: the packaged document's is a placeholder, and a store page
// needs the network anyway.
bool PluginManager::CanOpenMoreGames() {
    const ServerDataHandler* data = ServerDataHandler::Instance();
    return data && data->CommonData && data->commonSource == "server" && PromoSettings::Connected() &&
           !data->CommonData->MoreGames.empty();
}

// Sharing copies the message and link to the clipboard, which needs no network.
bool PluginManager::CanShare() { return true; }

bool PluginManager::CanShowAchievements() { return true; }

bool PluginManager::CanShowLeaderboards() { return true; }

// Rating opens the store's web page, which needs only the browser.
bool PluginManager::CanRate() { return tl::UrlOpener::Refusal(RateShareSettings::RatingAddress()).empty(); }
