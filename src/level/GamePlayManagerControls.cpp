// The driver's controls: throttle, track switches, the immediate stop and the reverse run,
// horn, lights, cameras, and the level's button dispatcher.
#include <algorithm>
#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "level/LevelManager.h"
#include "level/SoundController.h"
#include "widgets/ButtonAnims.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/FacebookHandler.h"
#include "services/PluginManager.h"
#include "train/TrainBreakScript.h"
#include "train/TrainMovementScript.h"
#include "world/AIWayPointMovement.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"
#include "world/TrackChangeHandler.h"
#include "world/TrainCollisionHandler.h"

namespace {

using S = eGAME_STATE;
using I = e_INSTRUCTION_STATE;

// This helper and the ones after it do nothing when their singleton is absent, so the button
// handlers can call them without checks of their own and still carry on with the rest of the
// button's work.
void Click() {
    if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
}

// The mode in GlobalVariables::mCameraMode has to be written before this call, so that it is
// already in place when the camera is asked for its target. With no camera in the scene the mode
// is still kept.
void ReAimCamera() {
    if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance())
        camera->SetTargetForCameraToFollow();
}

void ExternalCall(eBUTTON_CALL_STATE command) {
    if (ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance())
        handler->OnExternalCallFromGame(command, "", nullptr, eACHIEVEMENTS_STATE::None, eADS_STATE::None);
}

void RewardedVideo(RewardType_Velmora placement) {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->ShowRewardedVideoAd(placement);
}

void RunTimer(bool run) {
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = run;
}

// The computer-driven train a collider belongs to, if any.
AIWayPointMovement* AiTrainOf(tl::Collider* collider) {
    // The collider may sit on a child object such as a carriage, so the search goes up through the
    // parents. A null collider gives null, and a collider that is not part of such a train does
    // too.
    return collider ? collider->gameObject()->GetComponentInParent<AIWayPointMovement>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Throttle

void GamePlayManager::OnAccelerometerSlider() {
    if (isTutorialCompletePopUpShow) return;
    tl::Slider* slider = _gAccelSlider.get();
    if (!slider) return;
    // During the tutorial the slider counts only in its own step; in other steps f_DiffInSpeed
    // keeps the value it had.
    if (IsInstructionAvlaiable && GlobalVariables::mInsState != I::Accelration) return;
    // TakeReverseDirection has fixed the throttle at 1 for the reverse run, and reading the slider
    // here would overwrite it.
    if (isReverse) return;
    f_DiffInSpeed = slider->value();
    // With the direction at -1, slider values at or below zero count as no throttle: -0.4 becomes
    // 0, while 0.4 passes unchanged.
    if (LevelEnabler::TrainDirection == -1 && slider->value() <= 0.0f) f_DiffInSpeed = 0.0f;
    // The guard above ensures that a running tutorial is in the Accelration step here. The slider
    // has to pass the middle of 0 to 1 to move on: 0.5 exactly is not enough, 0.51 is.
    if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(I::Break);
}

void GamePlayManager::OnAccelSliderClick() {}

void GamePlayManager::CheckForInputs(glm::vec2 /*position*/, tl::TouchPhase /*phase*/) {}

// ---------------------------------------------------------------------------------------
// Track switches

void GamePlayManager::OnDirectionChangeSlider() {
    // None means that no junction is waiting for an answer. RequestToSwipe puts None back, so a
    // slider held to one side throws one switch and not one on each call.
    if (isTutorialCompletePopUpShow || mDirectionToChange == eDIRECTION_TO_CHANGE::None) return;
    tl::Slider* slider = _gDirectionChangeSlider.get();
    if (!slider) return;
    const float v = slider->value();
    // Past a small dead band, and only the way the junction asks for.
    if ((v > 0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Right) ||
        (v < -0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Left))
        RequestToSwipe();
}

// A click is judged by where the slider stands at that moment, with the same dead band and guards
// as a drag.
void GamePlayManager::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

// The direction arrives already decided, so no dead band applies. One that differs from the
// awaited direction is ignored, and the junction keeps waiting.
void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection, bool /*fromAI*/) {
    if (swipedDirection == mDirectionToChange) RequestToSwipe();
}

void GamePlayManager::ChangeAIDirection(eDIRECTION_TO_CHANGE dir) {
    tl::Log::Line("ChangeAIDirection :", dir);
    if (dir == mDirectionToChange) RequestToSwipe();
}

// Arms the next switch with the direction it asks for, or disarms it with None. Until a real
// direction is stored here the slider has no effect.
void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE direction) { mDirectionToChange = direction; }

// Throws the switch at position mi_DirectionChangeArrayVal and moves that position on by one.
// Switches are therefore used strictly in list order, and the lists must follow the order in which
// the train meets the junctions.
void GamePlayManager::RequestToSwipe() {
    const std::vector<TrackInfo>* list = nullptr;
    if (GlobalVariables::isEndlessMode) {
        if (PatternManager* patterns = PatternManager::Instance()) {
            const int id = patterns->currentPatternId;
            if (id >= 0 && id < static_cast<int>(patterns->Patterns.size())) {
                if (PatternScript* pattern = patterns->Patterns[static_cast<std::size_t>(id)].get()) {
                    if (mi_DirectionChangeArrayVal >= 0 &&
                        mi_DirectionChangeArrayVal < static_cast<int>(pattern->scrTrackChange.size()))
                        list = &pattern->scrTrackChange;
                }
            }
        }
    }
    // Reached outside endless mode, and also in endless mode when the current pattern has no entry
    // at this position. With the position at 2 and a pattern of two switches, for example, entry 2
    // of the level's own list is tried instead.
    if (!list) {
        LevelManager* manager = LevelManager::Instance();
        // A missing LevelManager and a negative position leave by the same way as a list that is
        // used up, so the indexing further down is not reached with a bad value.
        if (!manager || mi_DirectionChangeArrayVal < 0 ||
            mi_DirectionChangeArrayVal >= static_cast<int>(manager->_scrTrackChange.size())) {
            // Every junction of the level has been used: the request only moves the count on.
            mDirectionToChange = eDIRECTION_TO_CHANGE::None;
            ++mi_DirectionChangeArrayVal;
            return;
        }
        list = &manager->_scrTrackChange;
    }
    // Both ways of choosing the list have checked the position against that list's size and
    // against zero, so the cast cannot wrap and the index is in range.
    const TrackInfo& info = (*list)[static_cast<std::size_t>(mi_DirectionChangeArrayVal)];
    // An entry may have no junction behind it. That is logged and the position still moves on,
    // which keeps the later entries matched to their junctions.
    if (TrackChangeHandler* junction = info.trackChanger.get()) {
        junction->OnChangeTrackClick();
        // The junction's first child carries its direction sign.
        if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(false);
    } else {
        tl::Log::Warning("GamePlayManager: track switch " + std::to_string(mi_DirectionChangeArrayVal) +
                         " of the level has no junction");
    }
    // Clearing the direction closes this request; the next junction has to arm it again through
    // ResetDirectionChangeValue.
    mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    ++mi_DirectionChangeArrayVal;
}

// ---------------------------------------------------------------------------------------
// Immediate stop and the reverse run

void GamePlayManager::StopTrainImediatly() {
    // The brake is optional: without one in the scene the freeze after it still brings the train
    // to a halt.
    if (TrainBreakScript* brake = TrainBreakScript::Instance()) {
        brake->UseBreak();
        brake->PostBreak();
    }
    freezeRigidBodies();
}

// Holds the train without switching its physics off: speeds are set to zero and the drag is made
// very high. It stays held until UnFreezeRigidBodies runs.
void GamePlayManager::freezeRigidBodies() {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (!train) return;
    // Rebuilt at each stop, so this list holds just the bodies found now. The release walks
    // selectedBodies instead.
    allrigidBodies.clear();
    for (tl::Rigidbody* body : train->gameObject()->GetComponentsInChildren<tl::Rigidbody>(true)) {
        allrigidBodies.emplace_back(body);
        // The list keeps growing over a level: every stop adds the train's bodies again.
        selectedBodies.emplace_back(body);
        // Zero speed stops the body at once; the drag of 1000 then damps whatever pushes it
        // afterwards. Either one alone would let the train roll on or be shoved along.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->drag = 1000.0f;
        body->angularDrag = 1000.0f;
    }
}

// Releases the bodies of all stops so far. A body listed several times is simply given the same
// values again, and one that has since been destroyed is skipped. Both drags are set to 0
// outright, not to remembered values, and the speeds are cleared so that nothing gained while held
// is carried on.
void GamePlayManager::UnFreezeRigidBodies() {
    for (const auto& ref : selectedBodies) {
        tl::Rigidbody* body = ref.get();
        if (!body) continue;
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
    }
}

// Starts a reverse run that ends by itself: after 12 seconds ChangeToNormalDirection stops the
// train and restores the forward state. What is changed here for the run has to be undone there.
void GamePlayManager::TakeReverseDirection() {
    if (_LevelCrashed) SetToInVisibleLayer(_LevelCrashed->gameObject());
    // The release must come before the run, because a train with a drag of 1000 could not back
    // away.
    UnFreezeRigidBodies();
    isReverse = true;
    f_DiffInSpeed = 1.0f;
    LevelEnabler::TrainDirection = -1;
    Invoke("ChangeToNormalDirection", 12.0f, [this] { ChangeToNormalDirection(); });
    for (tl::GameObject* explosion : tl::GameObject::FindGameObjectsWithTag("Explosions")) tl::Destroy(explosion);
    // The other train is dealt with now, but the collider reference is kept:
    // ChangeToNormalDirection needs it to find the same train and start it again.
    if (AIWayPointMovement* aiTrain = AiTrainOf(TrainCollisionHandler::AiMovingTrainCollider.get()))
        aiTrain->OnRequestToSetInitialPosition();
    if (tl::Text* hint = crashResetAlertText.get()) hint->SetEnabled(true);
}

void GamePlayManager::ChangeToNormalDirection() {
    levelCrashed = false;
    if (TrainBreakScript* brake = TrainBreakScript::Instance()) {
        brake->UseBreak();
        brake->PostBreak();
    }
    // The pair leaves the train standing and free: the freeze clears its speed and puts its
    // current bodies in selectedBodies, then the release takes the drag off again. The forward run
    // thus starts from rest and not with the backward speed.
    freezeRigidBodies();
    UnFreezeRigidBodies();
    LevelEnabler::TrainDirection = 1;
    // Clearing this gives the throttle back to OnAccelerometerSlider, which ignores the slider
    // while it is set.
    isReverse = false;
    // The colliders come back only at the end of the run, when the train has had 12 seconds to
    // draw away from the obstacle. Enabled at the start, they could touch again at once.
    if (tl::Collider* obstacle = TrainCollisionHandler::disabledCollider.get()) obstacle->SetEnabled(true);
    if (TrainCollisionHandler* handler = TrainCollisionHandler::mee.get()) handler->EnableCollider();
    // The other train is started and then forgotten, so that a later reverse run without such a
    // train does not act on this one again.
    if (tl::Collider* hit = TrainCollisionHandler::AiMovingTrainCollider.get()) {
        if (AIWayPointMovement* aiTrain = AiTrainOf(hit)) aiTrain->mb_IsStart = true;
        TrainCollisionHandler::AiMovingTrainCollider.reset();
    }
    if (tl::Text* hint = crashResetAlertText.get()) hint->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Horn and lights

void GamePlayManager::OnHornClick() {
    // The horn button calls this every frame it is held; the zone pays once.
    if (!mb_HornEnabled) return;
    // Clearing the flag also spares the driver the penalty in OnResetHornBool when the train
    // leaves the zone. Only a call with true arms the horn again.
    mb_HornEnabled = false;
    mi_XPPoint += 250;
    calculateStarsCountInUpdate();
    SetWarningText("250XP", tl::Color::white(), 0);
}

// True on entering a zone arms the horn; false on leaving disarms it. The penalty falls only when
// the horn is still armed on leaving, so a second call with false costs nothing.
void GamePlayManager::OnResetHornBool(bool isEnable) {
    if (!isEnable && mb_HornEnabled) {
        // Left the zone without sounding the horn.
        SetWarningText("- 100XP", tl::Color::red(), 0);
        // The points never go below zero: 400 becomes 300, but 60 becomes 0.
        mi_XPPoint = std::max(0, mi_XPPoint - 100);
        // Lost points can cost a star. If the first star needs 350, a fall from 400 to 300 takes
        // it away, unless three stars have been reached already.
        calculateStarsCountInUpdate();
    }
    // Written last, since the test above needs the state from before this call.
    mb_HornEnabled = isEnable;
}

// The flag is the state and the train only follows it, so it flips even when there is no train to
// light.
void GamePlayManager::OnLightClick() {
    isLightsOn = !isLightsOn;
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->SetLights(isLightsOn);
}

// ---------------------------------------------------------------------------------------
// Cameras

void GamePlayManager::OnChangeCameraButtonClick() {
    // A fixed view stays until OnStaticCameraExit; a press during it changes neither the view nor
    // the place in the cycle.
    if (isStaticCamera) return;
    // The cycle runs from the old value: 0 gives FrontView and stores 1, 1 gives TrainFullView and
    // stores 2, 2 gives FreeHandView and stores 0. Larger values such as 4 for the station or 10
    // for the crash, and -1, also lead to FreeHandView, so the button always finds its way back
    // into the cycle from them.
    const int v = iCameraCurrentView;
    iCameraCurrentView = v + 1;
    if (v == 0) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
    } else if (v == 1) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView;
    } else if (v == -1 || v >= 2) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        iCameraCurrentView = 0;
    }
    ReAimCamera();
}

// The tag is also the place from which the camera button goes on: after tag 1 the next press gives
// TrainFullView, after 2 or 3 it gives FreeHandView. A tag without a case is stored and the camera
// aimed again, but the mode stays as it was.
void GamePlayManager::SetCameraBasedOnTag(int tag) {
    iCameraCurrentView = tag;
    switch (tag) {
    case 0: GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView; break;
    case 1:
    case 2: GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView; break;
    case 3: GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView; break;
    case 4: GlobalVariables::mCameraMode = e_CAMERA_MODE::StationView; break;
    case 10: GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView; break;
    default: break;
    }
    ReAimCamera();
}

void GamePlayManager::OnStaticCameraEntry(e_CAMERA_MODE cameraMode, tl::GameObject* target) {
    isStaticCamera = true;
    // Kept for CheckForLevelComplete, which hands it to SetCameraBasedOnTag when the run goes on
    // to another station. It must be taken before anything changes the current view.
    cameraOldTag = iCameraCurrentView;
    tl::Log::Line("cameraOldTag :", cameraOldTag);
    // Only OnPlaceView brings a target of its own; for other modes the argument is ignored and the
    // former target stays.
    if (cameraMode == e_CAMERA_MODE::OnPlaceView) _currentTraget = target;
    if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance()) camera->SetCameraToStatic(cameraMode);
}

// Leaving a fixed view leads to FreeHandView whatever was shown before it; cameraOldTag is not
// consulted here.
void GamePlayManager::OnStaticCameraExit() {
    isStaticCamera = false;
    iCameraCurrentView = 0;
    SetCameraBasedOnTag(0);
}

// Entering forces FreeHandView but leaves iCameraCurrentView alone, so the camera button goes on
// from its old place: with 1 stored, the next press gives TrainFullView. Leaving changes the
// effect and the flag, not the camera.
void GamePlayManager::OnTunnelEnterTrain(bool isOnTunnel) {
    if (PatternManager* patterns = PatternManager::Instance())
        patterns->RequestToEnableEffect(patterns->currentPatternId, isOnTunnel);
    isTrainOnTunnel = isOnTunnel;
    if (isOnTunnel) {
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        ReAimCamera();
    }
}

// ---------------------------------------------------------------------------------------
// The level's button dispatcher: by the state, then by the button's name.

void GamePlayManager::OnButtonClick(const std::string& name) {
    // The tutorial-complete pop-up answers only to its own button, which goes to the
    // level-scene dispatcher.
    if (isTutorialCompletePopUpShow) return;
    // The state comes first because one name can mean different things: ReverseBtn starts the
    // reverse run while driving but asks for a video after a failure. A name that the state's
    // handler does not know, or a state without a handler, is ignored.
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

void GamePlayManager::OnStationButton(const std::string& name) {
    TrainMovementScript* train = TrainMovementScript::Instance();
    const S state = GlobalVariables::mGameState;
    // At each stop the door is worked first, then the passengers' step runs, and last a coroutine
    // is started with the wait before the next door step: 3 seconds after opening, 1 second after
    // closing. A missing train skips only the door itself, so the routine still goes on.
    if (state == S::StartStation) {
        if (name == "DoorOpen") {
            PlayDoorButtonSound(0);
            if (train) train->OpenDoor();
            OnStationCatchTrain();
            SetToVisibleLayer(_HUDUI.get());
            StartCoroutine(ieRequestToDoorButton(3.0f, false, S::StartStation));
        } else if (name == "DoorClose") {
            PlayDoorButtonSound(1);
            if (train) train->CloseDoor();
            StartCoroutine(ieRequestToDoorButton(1.0f, true, S::StartStation));
        }
    } else if (state == S::MiddleStation) {
        if (name == "DoorOpen") {
            Click();
            if (train) train->OpenDoor();
            OnStationReached();
            StartCoroutine(ieRequestToDoorButton(3.0f, false, S::MiddleStation));
        } else if (name == "DoorClose") {
            Click();
            if (train) train->CloseDoor();
            StartCoroutine(ieRequestToDoorButton(1.0f, true, S::MiddleStation));
        }
    } else if (state == S::LastStation) {
        // The last stop answers only to the opening. There is no closing step, and the coroutine
        // gets true here where the openings at the other stops pass false.
        if (name == "DoorOpen") {
            Click();
            if (train) train->OpenDoor();
            OnStationLeaveTrain();
            StartCoroutine(ieRequestToDoorButton(3.0f, true, S::LastStation));
        }
    }
}

// The order of the tests matters. The camera, the horn and the OK button come first and look at
// the tutorial step themselves; after them, one test turns away every other button while the
// tutorial runs.
void GamePlayManager::OnGamePlayButton(const std::string& name) {
    const bool tutorial = IsInstructionAvlaiable;
    const I step = GlobalVariables::mInsState;
    if (name == "CameraButton") {
        if (tutorial && step != I::CameraButton) return;
        Click();
        if (tutorial) {
            // The camera step takes two presses. The first finds CameraFreeHandMode, switches to
            // CameraDriverMode and stays in the step; the second finds CameraDriverMode, puts the
            // first value back and moves on to TimeForLevels.
            if (GlobalVariables::mInsSubState == I::CameraFreeHandMode) {
                GlobalVariables::mInsSubState = I::CameraDriverMode;
                ChangeInstructionState(I::CameraButton);
            } else {
                // The next press cycles back to the chase view.
                iCameraCurrentView = 3;
                GlobalVariables::mInsSubState = I::CameraFreeHandMode;
                ChangeInstructionState(I::TimeForLevels);
            }
        }
        // Comes after the tutorial's work so that it starts from the 3 set above: that value gives
        // FreeHandView and brings the count back to 0.
        OnChangeCameraButtonClick();
    } else if (name == "Horn") {
        if (tutorial && step != I::Horn) return;
        OnHornClick();
    } else if (name == "InsOkButton") {
        Click();
        // The OK button leads through the explanations in the order TimeForLevels, SpeedLimit,
        // Speed, XpPoints, Accelration. From there the throttle slider moves the tutorial on, not
        // this button.
        switch (step) {
        case I::Horn:
            // The guided part is over.
            RunTimer(true);
            // From here on OnButtonClick and both sliders return at once, so the level takes no
            // input of theirs while the pop-up is up.
            isTutorialCompletePopUpShow = true;
            tl::Log::Info("TutorialComplete");
            tl::PlayerPrefs::SetInt(PreferenceKeys::TutorialComplete, 1);
            ChangeInstructionState(I::NoInstruction);
            if (ButtonAnims* done = _TutorialComplete.get()) done->CallAllAnims();
            break;
        case I::Speed: ChangeInstructionState(I::XpPoints); break;
        case I::XpPoints: ChangeInstructionState(I::Accelration); break;
        case I::TimeForLevels: ChangeInstructionState(I::SpeedLimit); break;
        case I::SpeedLimit: ChangeInstructionState(I::Speed); break;
        default: break;
        }
    } else if (tutorial) {
        // Pause, lights and reverse wait until the tutorial step is done.
        return;
    } else if (name == "PauseButton") {
        EnablePausePopUp();
        Click();
    } else if (name == "Light") {
        OnLightClick();
        Click();
    } else if (name == "ReverseBtn") {
        Click();
        // The stop has to come first. It adds the train's bodies to the list that
        // TakeReverseDirection releases; the other way round, the train would be held by its drag
        // through the whole reverse run.
        StopTrainImediatly();
        TakeReverseDirection();
    }
}

void GamePlayManager::OnLevelCompleteButton(const std::string& name) {
    if (name == "NextLevel") {
        OnNextLevelClick();
        Click();
    } else if (name == "Retry") {
        OnRetryClick();
        Click();
    } else if (name == "Home") {
        OnHomeClick();
        Click();
    } else if (name == "MoreGames") {
        Click();
        if (PluginManager* plugin = PluginManager::Instance()) plugin->MoreGames();
    } else if (name == "Share") {
        tl::Log::Info("share clicked ");
        Click();
        OnShareButtonInPopUpClick();
    } else if (name == "Fshare") {
        tl::Log::Info("share clicked ");
        Click();
        FacebookHandler::Share();
    } else if (name == "RewardVideo") {
        Click();
        RewardedVideo(RewardType_Velmora::None);
    }
}

void GamePlayManager::OnLevelFailedButton(const std::string& name) {
    if (name == "Retry") {
        Click();
        OnRetryClick();
    } else if (name == "Home") {
        OnHomeClick();
        Click();
    } else if (name == "MoreGames") {
        Click();
        ExternalCall(eBUTTON_CALL_STATE::MoreGames);
    } else if (name == "ReverseBtn") {
        // During the tutorial a failed level offers neither the continue nor the closing of the
        // crash pop-up; Retry and Home still work.
        if (IsInstructionAvlaiable) return;
        Click();
        // Only the video is requested here. The reverse run is not started by this press, unlike
        // the button of the same name while driving.
        RewardedVideo(RewardType_Velmora::WatchToResume);
    } else if (name == "CloseCrash") {
        if (IsInstructionAvlaiable) return;
        TrainCollisionHandler::lFailCall();
    } else if (name == "RewardVideo") {
        Click();
        RewardedVideo(RewardType_Velmora::None);
        GlobalVariables::LevelFailCoinsForVideo = true;
    }
}

void GamePlayManager::OnPauseButton(const std::string& name) {
    if (name == "Resume") {
        Click();
        ClosePausePopUp();
    } else if (name == "Retry") {
        Click();
        OnRetryClick();
    } else if (name == "Home") {
        Click();
        OnHomeClick();
    } else if (name == "Sound") {
        Click();
        // The state is changed before the image is checked, so that the button shows the new
        // setting.
        if (SoundController* sound = SoundController::Instance()) sound->ChangeSoundState();
        CheckSoundImage();
    } else if (name == "MoreGames") {
        Click();
        ExternalCall(eBUTTON_CALL_STATE::MoreGames);
    }
}

void GamePlayManager::OnInstructionButton(const std::string& name) {
    // Other names are turned away before anything happens, so a stray button neither clicks nor
    // ends the hint.
    if (name != "InsOkButton" && name != "Halt") return;
    Click();
    // Time is put back to normal speed before play resumes; a hint shown with time stopped would
    // otherwise leave the level standing still.
    tl::Time::SetTimeScale(1.0f);
    if (name == "Halt") tl::Log::Info("Halt");
    // With the state back at GamePlay, the next button goes to OnGamePlayButton again and not to
    // this handler.
    GlobalVariables::mGameState = S::GamePlay;
    ChangeInstructionState(I::NoInstruction);
}

void GamePlayManager::OnShareButton(const std::string& name) {
    if (name == "Share") {
        Click();
        OnShareButtonInPopUpClick();
    } else if (name == "Cancel" || name == kBackKeyName) {
        // The back key counts as Cancel in this pop-up, so it closes the invitation in the same
        // way as the button.
        Click();
        OnShareCancelClick();
    }
}

// The three answers end differently: Cancel goes through OnCancelRateClick, while Later only
// closes the pop-up.
void GamePlayManager::OnRateButton(const std::string& name) {
    if (name == "Rate") {
        Click();
        OnRateClick();
    } else if (name == "Cancel") {
        Click();
        OnCancelRateClick();
    } else if (name == "Later") {
        Click();
        CloseRatePopUp();
    }
}
