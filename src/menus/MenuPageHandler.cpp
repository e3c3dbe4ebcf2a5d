/*
 * Runs the main menu page by turning button names into page changes, the gift panel or service
 * calls. Awake publishes the instance and listens for credited coins, Start gets the ads ready,
 * and Update rereads the stored balance every frame. Clicks come in through MenuPage::OnClick,
 * which calls Dispatch once the navigation time is over. PluginManager and SliderMenuAdHandler may
 * be absent, so each use checks for them.
 */
#include "menus/MenuPageHandler.h"

#include "core/GameEnumerations.h"
#include "core/ServiceEnumerations.h"
#include "menus/UIHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "services/BridgeManager_Velmora.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"

void MenuPageHandler::Awake() {
    SetInstance(this);
    ShowCoins(StoredCoins());
    // Shows the balance passed with the signal, without waiting for the next Update to read the
    // store.
    BridgeManager_Velmora::VideoCoinsCredited.Connect(this, [this](int balance) { ShowCoins(balance); });
}

void MenuPageHandler::Start() {
    if (PluginManager* services = PluginManager::Instance()) services->SetReachedPage(AnalyticsHandler_Velmora::Page::Menu_Page);
    // The panel starts closed however the scene was built; only BTN_GIFT opens it.
    if (tl::GameObject* gift = giftbox.get()) gift->SetActive(false);
    // The rewarded video is made ready ahead of the press that asks for it.
    if (PluginManager* services = PluginManager::Instance()) services->RequestRewardedVideoAd();
    if (SliderMenuAdHandler* ads = SliderMenuAdHandler::Instance()) ads->ShowMenuAdIcon();
}

// Polling picks up any change to the stored coins, whoever made it, at the cost of one preference
// read and one label write per frame.
void MenuPageHandler::Update() { ShowCoins(StoredCoins()); }

void MenuPageHandler::Dispatch(const std::string& click) {
    UIHandler* ui = UIHandler::Instance();
    // Without a UIHandler the page buttons do nothing.
    auto page = [ui](int id) {
        if (ui) ui->RequestToEnableObject(id);
    };
    if (click == "BTN_PLAY") {
        page(UIHandler::kModeSelectionPage);
        // Runs even when there was no UIHandler to change the page.
        if (SliderMenuAdHandler* ads = SliderMenuAdHandler::Instance()) ads->ShowMoreGamesSideOff();
    } else if (click == "BTN_STORE") {
        page(UIHandler::kStorePage);
    } else if (click == "BTN_SETTING") {
        page(UIHandler::kSettingsPage);
    } else if (click == "BTN_GIFT" || click == "BTN_GIFTCLOSE") {
        // One branch serves both buttons: the comparison is true for BTN_GIFT and opens the panel,
        // false for BTN_GIFTCLOSE and closes it.
        if (tl::GameObject* gift = giftbox.get()) gift->SetActive(click == "BTN_GIFT");
    } else if (click == "BTN_WATCH_VIDEO") {
        WatchVideo();
    } else if (click == "BTN_ACHIEVEMENT") {
        ExternalInterfaceHandler::Instance()->OnExternalCallFromGame(eBUTTON_CALL_STATE::ShowAchievement, "", nullptr,
                                                                    eACHIEVEMENTS_STATE::None, eADS_STATE::None);
        if (PluginManager* services = PluginManager::Instance()) services->ShowAcheivments();
    } else if (click == "BTN_LEADERBOARD") {
        if (PluginManager* services = PluginManager::Instance()) services->ShowLeaderboard();
    } else if (click == "BTN_MORE_GAMES") {
        if (PluginManager* services = PluginManager::Instance()) services->MoreGames();
        else tl::Log::Info("PluginManager: MoreGames");
    } else if (click == "BTN_RATEUS") {
        tl::Log::Info(click);
        if (PluginManager* services = PluginManager::Instance()) services->RateUS();
    } else if (click == "BTN_SIGN_IN" || click == "BTN_FACEBOOK") {
        tl::Log::Info(click);
    }
}

void MenuPageHandler::WatchVideo() {
    // RewardType_Velmora::None marks the request as having no particular reward; a credit reaches
    // the label through the signal connected in Awake.
    if (PluginManager* services = PluginManager::Instance()) services->ShowRewardedVideoAd(RewardType_Velmora::None);
    else tl::Log::Warning("MenuPageHandler: no services object for the rewarded video");
}

void MenuPageHandler::CheckPgsStatus(bool isSignedIn) {
    // The index follows the order of GOOGLE: 0 is signed out, 1 is signed in.
    if (tl::Image* picture = GSignInOut.get()) picture->sprite = GOOGLE[isSignedIn ? 1 : 0];
}
