/*
 * Hands a clicked control's name to the level selection page or the level controller, whichever
 * fits the current scene, and drops it when that one has no instance.
 */
#include "scenes/promo/ClickEventManager.h"

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "menus/LevelSelectionHandler.h"

void ClickEventManager::CheckGUIClick(const std::string& clickedGUI, tl::GameObject* /*_obj*/) {
    // Matches anywhere in the name, so "BTN_MoreGames" is dropped too.
    if (clickedGUI.empty() || clickedGUI.find("MoreGames") != std::string::npos) return;
    switch (GlobalVariables::mCurrentScene) {
    case eCURRENT_SCENE::LevelSelection:
        if (LevelSelectionHandler* page = LevelSelectionHandler::Instance()) page->OnButtonClick(clickedGUI);
        break;
    case eCURRENT_SCENE::GamePlay:
        if (GamePlayManager* level = GamePlayManager::Instance()) level->OnButtonClick(clickedGUI);
        break;
    default:
        break;
    }
}

void ClickEventManager::CheckGUIClick(const std::string& /*clickedGUI*/) {}
