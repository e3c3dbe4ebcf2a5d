#include "menus/StorePageHandler.h"

#include "menus/UIHandler.h"
#include "platform/scene/Log.h"
#include "progress/GameManager.h"

void StorePageHandler::Awake() { SetInstance(this); }

void StorePageHandler::OnEnable() {
    if (GameManager* manager = GameManager::Instance()) ShowCoins(manager->totalCoins());
}

void StorePageHandler::Dispatch(const std::string& click) {
    UIHandler* ui = UIHandler::Instance();
    if (click == "BTN_HOME") {
        tl::Log::Info("BTN_HOME");
        if (ui) ui->RequestToEnableObject(UIHandler::kMainPage);
    } else if (click == "BTN_BACK") {
        tl::Log::Info("BTN_BACK");
        // The walk of pages knows where the player came from, also when the menu opened
        // straight on the store (then it is the main page).
        if (ui) ui->GoBack();
    } else if (click == "BTN_FREE_COINS") {
        if (ui) ui->RequestToEnableObject(UIHandler::kFreeCoinsPage);
    } else if (click == "BTN_BUY" || click == "BTN_MORE_GAMES") {
        tl::Log::Info(click);
    }
}
