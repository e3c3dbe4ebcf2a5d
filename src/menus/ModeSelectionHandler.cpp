/*
 * Records the chosen mode in GlobalVariables, then loads train selection, or switches to another
 * menu page.
 */
#include "menus/ModeSelectionHandler.h"

#include "core/GlobalVariables.h"
#include "menus/MenuNavigation.h"
#include "menus/UIHandler.h"

void ModeSelectionHandler::Awake() { SetInstance(this); }

// Refreshes the label each time the page is shown; there is no per-frame update here.
void ModeSelectionHandler::OnEnable() { ShowCoins(StoredCoins()); }

void ModeSelectionHandler::Dispatch(const std::string& click) {
    UIHandler* ui = UIHandler::Instance();
    if (click == "BTN_ENDLESS") {
        // Set before train selection loads: its "Play" goes on to level selection.
        GlobalVariables::isSinglePlayerMode = true;
        GlobalVariables::loadScene = "FreeMode-Unlimited";
        // This delay comes on top of the navigation time already spent before Dispatch: with the
        // standard 0.15 seconds, 0.45 in all after the click.
        MenuNavigation::LoadSceneAfter(*this, kLoadDelay, "TrainSelectionPage");
    } else if (click == "BTN_MULTIPLAYER") {
        GlobalVariables::isEndlessMode = false;
        GlobalVariables::isSinglePlayerMode = false;
        GlobalVariables::loadScene = "FreeMode-Unlimited";
        MenuNavigation::LoadSceneAfter(*this, kLoadDelay, "TrainSelectionPage");
    } else if (click == "BTN_BACK") {
        if (ui) ui->RequestToEnableObject(UIHandler::kMainPage);
    } else if (click == "TEX_COINS_PLUS") {
        if (ui) ui->RequestToEnableObject(UIHandler::kStorePage);
    }
}
