/*
 * Routes the level scene's button clicks by name according to the current game state, and looks up
 * the scene's pop-ups at start. A click first has to pass the tutorial-complete pop-up, which
 * blocks everything else while it shows; then the state decides which names count. Most accepted
 * names are forwarded to GamePlayManager, while tutorial and pause buttons are handled here.
 */
#include "level/LevelEnabler.h"

#include <initializer_list>

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/SoundController.h"
#include "widgets/ButtonAnims.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace {

// A pop-up of the level scene by its object's name; a missing one is logged and stays empty.
ButtonAnims* FindPopUp(const char* name) {
    tl::GameObject* g = tl::GameObject::Find(name);
    ButtonAnims* popUp = g ? g->GetComponent<ButtonAnims>() : nullptr;
    // The caller gets null both when the object is missing and when it has no ButtonAnims, so the
    // pop-up fields may be null after Start.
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

// A name that the current state does not list is dropped silently. The click sound is played here
// only for buttons handled here, not for forwarded ones.
void LevelEnabler::OnButtonClick(const std::string& name) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return;
    auto click = [] {
        if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
    };
    auto any = [&name](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // One side is a std::string, so this compares the text and not the pointers.
            if (name == n) return true;
        }
        return false;
    };
    using S = eGAME_STATE;
    using I = e_INSTRUCTION_STATE;
    const S state = GlobalVariables::mGameState;

    if (gpm->tutorial.isTutorialCompletePopUpShow) {
        // Only the pop-up's own button answers while it shows.
        if (state == S::GamePlay && name == "tutorialContinue") {
            // The level timer is set running again before the tutorial hands the level back.
            if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
            if (gpm->tutorial.NewTutorialUI) gpm->tutorial.NewTutorialUI->SetActive(false);
            click();
            gpm->tutorial.ContinueLevelAfterTutorial();
        }
        return;
    }

    switch (state) {
    case S::GamePlay:
        if (any({"CameraButton", "Horn"})) {
            gpm->OnButtonClick(name);
        } else if (name == "InsOkButton") {
            click();
            // Each click moves one step along TimeForLevels, SpeedLimit, Speed, XpPoints,
            // Accelration. On other steps OK makes its sound but does not advance.
            switch (GlobalVariables::mInsState) {
            case I::TimeForLevels: gpm->tutorial.ChangeInstructionState(I::SpeedLimit); break;
            case I::SpeedLimit: gpm->tutorial.ChangeInstructionState(I::Speed); break;
            case I::Speed: gpm->tutorial.ChangeInstructionState(I::XpPoints); break;
            case I::XpPoints: gpm->tutorial.ChangeInstructionState(I::Accelration); break;
            default: break;
            }
        } else if (name == "PauseButton" && !gpm->tutorial.IsInstructionAvlaiable) {
            // Pausing is refused while an instruction is up.
            gpm->pause.OnPauseClick();
            click();
        }
        break;
    case S::LevelComplete:
        tl::Log::Info("Level Enabler");
        if (any({"NextLevel", "Retry", "Home", "MoreGames", "Share"})) gpm->OnButtonClick(name);
        break;
    case S::LevelFailed:
        if (any({"Retry", "Home", "MoreGames"})) gpm->OnButtonClick(name);
        break;
    case S::Pause:
        if (any({"Resume", "Retry", "Sound", "Home", "MoreGames"})) gpm->OnButtonClick(name);
        break;
    case S::Instruction:
        // The same OK button that advances the tutorial in GamePlay closes a zone hint in this
        // state.
        if (any({"InsOkButton", "Halt"})) {
            tl::Log::Info("Instruction");
            click();
            gpm->tutorial.CloseZoneHint();
        }
        break;
    case S::Share:
        if (any({"Share", "Cancel"})) gpm->OnButtonClick(name);
        break;
    case S::Rate:
        // "Cancel" is forwarded from both Share and Rate, so the name alone does not tell which
        // pop-up was dismissed.
        if (any({"Rate", "Cancel", "Later"})) gpm->OnButtonClick(name);
        break;
    default:
        break;
    }
}

void LevelEnabler::AutoShare() {
    tl::Log::Info("auto share?");
    // This calls the share action directly, so the state checks of OnButtonClick do not apply.
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->exits.OnShareButtonInPopUpClick();
}
