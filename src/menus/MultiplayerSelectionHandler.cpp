/*
 * Sends the three race buttons to one scene and the others to menu pages.
 */
#include "menus/MultiplayerSelectionHandler.h"

#include "menus/UIHandler.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameManager.h"

void MultiplayerSelectionHandler::Awake() { SetInstance(this); }

void MultiplayerSelectionHandler::OnEnable() {
    // The balance comes from GameManager, not from StoredCoins; without a manager the label keeps
    // its text.
    if (const GameManager* store = GameManager::Instance()) ShowCoins(store->totalCoins());
}

void MultiplayerSelectionHandler::Dispatch(const std::string& click) {
    UIHandler* ui = UIHandler::Instance();
    if (click == "BTN_1" || click == "BTN_2" || click == "BTN_3") {
        tl::Log::Info(click);
        tl::Log::Info("Menu: loading Multiplayer_Scenes");
        // Loads at once, since OnClick has already waited out the navigation time before Dispatch.
        tl::SceneManager::LoadScene("Multiplayer_Scenes");
    } else if (click == "BTN_BACK") {
        if (ui) ui->RequestToEnableObject(UIHandler::kModeSelectionPage);
    } else if (click == "TEX_COINS_PLUS") {
        if (ui) ui->RequestToEnableObject(UIHandler::kStorePage);
    }
}
