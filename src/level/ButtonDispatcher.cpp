/*
 * Turns the name of a pressed button into calls on the parts of the level. OnButtonClick picks a
 * handler by the current game state, and the handler compares the name with the buttons it answers
 * to; a name it does not know does nothing. The same name can therefore act differently by state:
 * "ReverseBtn" turns the train round during play but asks for a rewarded video after a failure.
 * While the tutorial runs, some buttons are held back or also move the tutorial on.
 */
#include "level/ButtonDispatcher.h"

#include <string>

#include "core/GlobalVariables.h"
#include "level/DrivingControls.h"
#include "level/GameTimerHandler.h"
#include "level/LevelCameras.h"
#include "level/LevelExits.h"
#include "level/LevelPause.h"
#include "level/LevelScreen.h"
#include "level/LevelTutorial.h"
#include "level/DoubleReward.h"
#include "level/SoundController.h"
#include "level/StationRun.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "core/PreferenceKeys.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/FacebookHandler.h"
#include "services/PluginManager.h"
#include "train/TrainMovementScript.h"
#include "widgets/ButtonAnims.h"
#include "world/TrainCollisionHandler.h"

namespace {

using S = eGAME_STATE;
using I = e_INSTRUCTION_STATE;

// Looks the controller up on each press and does nothing when there is none, so handlers can call
// it without a test.
void Click() {
    if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
}

// Sends a bare command: the remaining arguments are fixed, and without a handler the call is
// dropped.
void ExternalCall(eBUTTON_CALL_STATE command) {
    if (ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance())
        handler->OnExternalCallFromGame(command, "", nullptr, eACHIEVEMENTS_STATE::None, eADS_STATE::None);
}

void RewardedVideo(RewardType_Velmora placement) {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowRewardedVideoAd(placement);
}

}  // namespace

// A name is matched within the current state only, so a new button must be added to the handler of
// each state in which it can be pressed.
void ButtonDispatcher::OnButtonClick(const std::string& name) {
    // The tutorial-complete pop-up answers only to its own button, which goes to the
    // level-scene dispatcher.
    if (tutorial_.isTutorialCompletePopUpShow) return;
    // The three station states share a handler, which looks at the state again. Presses in a state
    // not listed are dropped.
    switch (GlobalVariables::mGameState) {
    case S::StartStation:
    case S::MiddleStation:
    case S::LastStation: OnStationButton(name); break;
    case S::GamePlay: OnGamePlayButton(name); break;
    case S::LevelComplete: OnLevelCompleteButton(name); break;
    case S::LevelFailed: OnLevelFailedButton(name); break;
    case S::Pause: OnPauseButton(name); break;
    case S::Instruction: OnInstructionButton(name); break;
    case S::Share: OnShareButton(name); break;
    case S::Rate: OnRateButton(name); break;
    default: break;
    }
}

// Runs the door buttons. In each case the train's doors are worked first, then the station run is
// told if the doors opened, and last a coroutine is started with the state the press belongs to.
// Without a train the rest still happens.
void ButtonDispatcher::OnStationButton(const std::string& name) {
    TrainMovementScript* train = TrainMovementScript::Instance();
    const S state = GlobalVariables::mGameState;
    // The start station plays its own door sounds, 0 for opening and 1 for closing, in place of
    // the common click, and opening the doors here also brings up the HUD.
    if (state == S::StartStation) {
        if (name == "DoorOpen") {
            stations_.PlayDoorButtonSound(0);
            if (train) train->OpenDoor();
            stations_.OnStationCatchTrain();
            LevelScreen::SetToVisibleLayer(screen_._HUDUI.get());
            host_.StartCoroutine(stations_.ieRequestToDoorButton(3.0f, false, S::StartStation));
        } else if (name == "DoorClose") {
            stations_.PlayDoorButtonSound(1);
            if (train) train->CloseDoor();
            host_.StartCoroutine(stations_.ieRequestToDoorButton(1.0f, true, S::StartStation));
        }
    } else if (state == S::MiddleStation) {
        if (name == "DoorOpen") {
            Click();
            if (train) train->OpenDoor();
            stations_.OnStationReached();
            host_.StartCoroutine(stations_.ieRequestToDoorButton(3.0f, false, S::MiddleStation));
        } else if (name == "DoorClose") {
            Click();
            if (train) train->CloseDoor();
            host_.StartCoroutine(stations_.ieRequestToDoorButton(1.0f, true, S::MiddleStation));
        }
    } else if (state == S::LastStation) {
        // The last station answers to opening only; a "DoorClose" press here is ignored.
        if (name == "DoorOpen") {
            Click();
            if (train) train->OpenDoor();
            stations_.OnStationLeaveTrain();
            host_.StartCoroutine(stations_.ieRequestToDoorButton(3.0f, true, S::LastStation));
        }
    }
}

// The tutorial flag and step are copied first, so the tests below keep to the step at the moment
// of the press even if a call changes it.
void ButtonDispatcher::OnGamePlayButton(const std::string& name) {
    const bool tutorial = tutorial_.IsInstructionAvlaiable;
    const I step = GlobalVariables::mInsState;
    if (name == "CameraButton") {
        if (tutorial && step != I::CameraButton) return;
        Click();
        if (tutorial) {
            // The camera step takes two presses when the sub-state starts as CameraFreeHandMode.
            // The first sets CameraDriverMode and asks for the CameraButton step again; the second
            // puts the sub-state back and asks for TimeForLevels.
            if (GlobalVariables::mInsSubState == I::CameraFreeHandMode) {
                GlobalVariables::mInsSubState = I::CameraDriverMode;
                tutorial_.ChangeInstructionState(I::CameraButton);
            } else {
                // The next press cycles back to the chase view.
                cameras_.iCameraCurrentView = 3;
                GlobalVariables::mInsSubState = I::CameraFreeHandMode;
                tutorial_.ChangeInstructionState(I::TimeForLevels);
            }
        }
        // Runs with or without the tutorial, and must follow the block above, which may have set
        // the view that this call starts from.
        cameras_.OnChangeCameraButtonClick();
    } else if (name == "Horn") {
        // Outside its step the horn is ignored during the tutorial. Sounding it does not end the
        // step here; the OK button does.
        if (tutorial && step != I::Horn) return;
        controls_.OnHornClick();
    } else if (name == "InsOkButton") {
        Click();
        // Each OK asks for the next hint: TimeForLevels, SpeedLimit, Speed, XpPoints, then
        // Accelration. Other steps ignore OK apart from the click, as they are not left by this
        // button.
        switch (step) {
        case I::Horn:
            // The guided part is over. The clock starts only once the pop-up saying so has
            // been answered ("tutorialContinue"): nothing runs behind a pop-up.
            tutorial_.isTutorialCompletePopUpShow = true;
            tl::Log::Info("TutorialComplete");
            tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialComplete, 1);
            tutorial_.ChangeInstructionState(I::NoInstruction);
            if (ButtonAnims* done = tutorial_._TutorialComplete.get()) done->CallAllAnims();
            break;
        case I::Speed: tutorial_.ChangeInstructionState(I::XpPoints); break;
        case I::XpPoints: tutorial_.ChangeInstructionState(I::Accelration); break;
        case I::TimeForLevels: tutorial_.ChangeInstructionState(I::SpeedLimit); break;
        case I::SpeedLimit: tutorial_.ChangeInstructionState(I::Speed); break;
        default: break;
        }
    } else if (tutorial) {
        // Pause, lights and reverse wait until the tutorial step is done.
        return;
    } else if (name == "PauseButton") {
        pause_.EnablePausePopUp();
        Click();
    } else if (name == "Light") {
        controls_.OnLightClick();
        Click();
    } else if (name == "ReverseBtn") {
        // The train is stopped before the direction is changed; keep that order.
        Click();
        controls_.StopTrainImediatly();
        controls_.TakeReverseDirection();
    }
}

// Handles the results screen. Its "MoreGames" goes through PluginManager, whereas the failed and
// pause screens send an external command.
void ButtonDispatcher::OnLevelCompleteButton(const std::string& name) {
    if (name == "NextLevel") {
        exits_.OnNextLevelClick();
        Click();
    } else if (name == "Retry") {
        exits_.OnRetryClick();
        Click();
    } else if (name == "Home") {
        exits_.OnHomeClick();
        Click();
    } else if (name == "MoreGames") {
        Click();
        if (PluginManager* plugin = PluginManager::Instance()) plugin->MoreGames();
    } else if (name == "Share") {
        tl::Log::Info("share clicked ");
        Click();
        exits_.OnShareButtonInPopUpClick();
    } else if (name == "Fshare") {
        tl::Log::Info("share clicked ");
        Click();
        FacebookHandler::Share();
    } else if (name == "RewardVideo") {
        Click();
        RewardedVideo(RewardType_Velmora::None);
    } else if (name == "DoubleReward") {
        // The doubler is searched for in the scene at the press, and the button does nothing more
        // if there is none.
        Click();
        if (DoubleReward* doubler = tl::Engine::Get().FindObjectOfType<DoubleReward>()) doubler->DoubleUrReward();
    }
}

// Handles the failed screen. "ReverseBtn" and "CloseCrash" are ignored during the tutorial, while
// leaving and retrying stay possible.
void ButtonDispatcher::OnLevelFailedButton(const std::string& name) {
    if (name == "Retry") {
        Click();
        exits_.OnRetryClick();
    } else if (name == "Home") {
        exits_.OnHomeClick();
        Click();
    } else if (name == "MoreGames") {
        Click();
        ExternalCall(eBUTTON_CALL_STATE::MoreGames);
    } else if (name == "ReverseBtn") {
        if (tutorial_.IsInstructionAvlaiable) return;
        Click();
        // The page is recorded before the video is asked for. WatchToResume is what sets this
        // request apart from the "RewardVideo" one below.
        if (PluginManager* plugin = PluginManager::Instance()) plugin->SetReachedPage(AnalyticsHandler_Velmora::Page::Revive_Clicked);
        RewardedVideo(RewardType_Velmora::WatchToResume);
    } else if (name == "CloseCrash") {
        if (tutorial_.IsInstructionAvlaiable) return;
        TrainCollisionHandler::lFailCall();
    } else if (name == "RewardVideo") {
        Click();
        RewardedVideo(RewardType_Velmora::None);
        // The results screen asks for its video with None too, so this flag is what marks the
        // request as coming from a failed level.
        GlobalVariables::LevelFailCoinsForVideo = true;
    }
}

void ButtonDispatcher::OnPauseButton(const std::string& name) {
    if (name == "Resume") {
        Click();
        pause_.ClosePausePopUp();
    } else if (name == "Retry") {
        Click();
        exits_.OnRetryClick();
    } else if (name == "Home") {
        Click();
        exits_.OnHomeClick();
    } else if (name == "Sound") {
        // The click is asked for before the setting changes, and the image is refreshed last so
        // that it shows the new state.
        Click();
        if (SoundController* sound = SoundController::Instance()) sound->ChangeSoundState();
        screen_.CheckSoundImage();
    } else if (name == "MoreGames") {
        Click();
        ExternalCall(eBUTTON_CALL_STATE::MoreGames);
    }
}

// Both accepted names close the hint in the same way; "Halt" is logged as well.
void ButtonDispatcher::OnInstructionButton(const std::string& name) {
    if (name != "InsOkButton" && name != "Halt") return;
    Click();
    if (name == "Halt") tl::Log::Info("Halt");
    tutorial_.CloseZoneHint();
}

// The back key counts as Cancel here, which no other handler in this dispatcher provides for.
void ButtonDispatcher::OnShareButton(const std::string& name) {
    if (name == "Share") {
        Click();
        exits_.OnShareButtonInPopUpClick();
    } else if (name == "Cancel" || name == kBackKeyName) {
        Click();
        exits_.OnShareCancelClick();
    }
}

// Cancel and Later are kept apart: Cancel has its own call in the exits, while Later just closes
// the pop-up.
void ButtonDispatcher::OnRateButton(const std::string& name) {
    if (name == "Rate") {
        Click();
        exits_.OnRateClick();
    } else if (name == "Cancel") {
        Click();
        exits_.OnCancelRateClick();
    } else if (name == "Later") {
        Click();
        exits_.CloseRatePopUp();
    }
}
