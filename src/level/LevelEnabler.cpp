#include "level/LevelEnabler.h"

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "menus/ButtonAnims.h"
#include "platform/scene/Log.h"

namespace {

// A pop-up of the level scene by its object's name; a missing one is logged and stays empty.
ButtonAnims* FindPopUp(const char* name) {
    tl::GameObject* g = tl::GameObject::Find(name);
    ButtonAnims* popUp = g ? g->GetComponent<ButtonAnims>() : nullptr;
    if (!popUp) tl::Log::Warning(std::string("LevelEnabler: no pop-up named ") + name);
    return popUp;
}

}  // namespace

void LevelEnabler::Awake() {
    mee = this;
    ReverseDone = false;
    TrainDirection = 1;
    SharedDone = false;
    if (GlobalVariables::isEndlessMode) tl::Log::Info("Endless Mode");
    else tl::Log::Line("Level :", GlobalVariables::iCurrentLevel);
}

void LevelEnabler::Start() {
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
    _LevelComplete = FindPopUp("LevelComplete");
    _LevelFailed = FindPopUp("LevelFailed");
    _Pause = FindPopUp("PausePopUp");
    _GamePlayUI = tl::GameObject::Find("GamePlayUICanvas");
    if (!_GamePlayUI) tl::Log::Warning("LevelEnabler: no canvas named GamePlayUICanvas");
    _ExitPopUp = FindPopUp("ExitCanvas");
}

void LevelEnabler::AutoShare() {
    tl::Log::Info("auto share?");
    if (GamePlayManager* gm = GamePlayManager::Instance()) gm->OnShareButtonInPopUpClick();
}
