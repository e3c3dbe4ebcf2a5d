/*
 * Runs a station stop from the train's halt to its departure, and the door routine that opens a
 * level. OnStationStopLevelBase brakes the train, counts the stop, opens the doors and lets
 * passengers out; ieRequestToDoorButton then waits and calls CheckForLevelComplete, which sends
 * the train on or ends the level. The opening uses the same routine, started by doorclose, to
 * enter play. Passenger figures are moved by tweens and hidden later by a coroutine. The stop
 * counter in the level record and _iCurrentStationIndex carry progress between stops.
 */
#include "level/StationRun.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "level/CatchTrainHandler.h"
#include "level/GameTimerHandler.h"
#include "level/LevelCameras.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "level/LevelScoring.h"
#include "level/LevelScreen.h"
#include "level/LevelTutorial.h"
#include "level/SoundController.h"
#include "localization/LanguageHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/tween/WaypointMover.h"
#include "progress/GameManager.h"
#include "core/PreferenceKeys.h"
#include "train/TrainMovementScript.h"
#include "world/CharacterAnimSelector.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"

namespace {

// Passengers walk at two world units a second.
constexpr float kWalkSecondsPerUnit = 0.5f;
// Farther than this from every door, a passenger stays where it is.
constexpr float kWalkReach = 1000.0f;
// Boarding passengers set off this long after the doors open.
constexpr float kBoardingDelay = 0.1f;
// Boarded passengers disappear this long after they set off.
constexpr float kBoardedSeconds = 3.0f;

// Returns a pointer into the train's own lists, so it must not be kept beyond the train's life.
// Null means no train, which differs from an empty list.
const std::vector<tl::Ref<tl::GameObject>>* DoorPoints(const TrainMovementScript* train, bool leftSide) {
    if (!train) return nullptr;
    return leftSide ? &train->_LeftSideDoorPoints : &train->_RightSideDoorPoints;
}

// The door point nearest to `from`: only a point strictly nearer than the best so far (and
// nearer than the walking reach) is taken, so of two at the same distance the first wins.
tl::GameObject* NearestDoor(const std::vector<tl::Ref<tl::GameObject>>& points, const glm::vec3& from) {
    // Starting at the reach makes one comparison do both jobs. For distances 7, 3 and 3 the second
    // point is returned; if all are 1000 or more, the result stays null.
    float best = kWalkReach;
    tl::GameObject* found = nullptr;
    for (const auto& ref : points) {
        tl::GameObject* p = ref.get();
        if (!p) continue;
        const float d = glm::distance(from, p->transform().position());
        if (d < best) {
            best = d;
            found = p;
        }
    }
    return found;
}

// Sets the figure walking (after clearing its other animations when asked), turns it along
// its path and moves it there in a straight line at walking speed.
void WalkTo(tl::GameObject* figure, const glm::vec3& target, float delay, bool clearStates) {
    if (auto* anim = figure->GetComponent<CharacterAnimSelector>()) {
        if (clearStates) anim->SetAllStateFalse();
        anim->SetWalking();
    }
    const glm::vec3 from = figure->transform().position();
    const glm::vec3 way = target - from;
    // Skips the turn when the horizontal way is shorter than about 0.0001 units, where the
    // direction has no meaning. atan2 takes x first so that zero angle faces +z: a way of (1, 0,
    // 0) gives a quarter turn about the y axis.
    if (way.x * way.x + way.z * way.z > 1e-8f)
        figure->transform().SetRotation(glm::angleAxis(std::atan2(way.x, way.z), glm::vec3(0, 1, 0)));
    // The duration follows the length, which includes any height difference: a way of 10 units
    // takes 5 seconds, after the delay. Linear easing keeps the pace even.
    tl::Tween::Move(figure, target, glm::length(way) * kWalkSecondsPerUnit).setDelay(delay).setEase(tl::Ease::Linear);
}

// A copy of a leaving passenger's figure: from the stored template of the same name when
// there is one; otherwise a plain figure that carries the template's animation flags.
tl::GameObject* CopyFigure(tl::GameObject* figure, const glm::vec3& position, const glm::quat& rotation) {
    if (tl::Templates::Has(figure->name)) return tl::Templates::Instantiate(figure->name, position, rotation);
    tl::GameObject* copy = nullptr;
    {
        // The batch holds back Awake until the copy is fully set up, so its components start with
        // the right position and the animation flags already copied.
        tl::Engine::Batch batch;
        copy = tl::GameObject::Create(figure->name + "(Clone)");
        copy->tag = figure->tag;
        copy->layer = figure->layer;
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
        copy->transform().SetLocalScale(figure->transform().localScale());
        copy->AddComponent<tl::Animator>();
        if (const auto* source = figure->GetComponent<CharacterAnimSelector>()) {
            auto* anim = copy->AddComponent<CharacterAnimSelector>();
            anim->isCharacterMoveOnStation = source->isCharacterMoveOnStation;
            anim->isCharaterAnimationEnable = source->isCharaterAnimationEnable;
            anim->CopyFlagsFrom(*source);
        }
    }
    return copy;
}

void ClearAnimationFlagOfProgress() {
    if (GameManager* progress = GameManager::Instance()) progress->isCharaterAnimationEnable = false;
}

// The list is taken by value because a coroutine outlives its caller; a reference to the caller's
// list could be dangling by the time the wait ends.
template <class Passenger>
tl::Routine HideBoarded(std::vector<Passenger> list) {
    co_await tl::WaitForSeconds{kBoardedSeconds};
    for (const Passenger& p : list) {
        tl::GameObject* figure = p._Character.get();
        // Looked up after the wait, since a figure may have been destroyed in those seconds.
        if (!figure) continue;
        // The walk may still be running: after the 0.1 second delay, a figure covers about 5.8
        // units before the 3 seconds are up. Cancelling keeps the tween from moving a hidden
        // figure.
        tl::Tween::Cancel(figure);
        figure->SetActive(false);
    }
}

// The piece of the endless line the train is on, when the line is endless.
const PatternScript* EndlessPiece() {
    // Outside endless mode this is null, and so it is when the endless line has no pattern
    // manager; callers treat null as no piece.
    if (!GlobalVariables::isEndlessMode) return nullptr;
    PatternManager* patterns = PatternManager::Instance();
    return patterns ? patterns->PieceUnderTrain() : nullptr;
}

// A station the train has left: its stop zone, marker and barrier go.
template <class Station>
void HideStation(const Station& station) {
    // The three parts are checked one by one, so a station built without a barrier, for example,
    // still loses its stop zone and marker.
    if (tl::Collider* trigger = station._StationTrigger.get()) trigger->SetEnabled(false);
    if (tl::GameObject* stopPoint = station._StationStopPoint.get()) stopPoint->SetActive(false);
    if (tl::GameObject* blocker = station._StationRoadBlocker.get()) blocker->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The opening and the door routine

void StationRun::FindDoorButtons() {
    // The close button starts switched off, so it is looked for under its canvas.
    doorButtonsFound_.clear();
    // The order fixes the indices DoorButton uses: 0 opens, 1 closes.
    for (const char* door : {"DoorOpen", "DoorClose"}) {
        tl::GameObject* g = nullptr;
        if (screen_._CatchTrainUI) {
            if (tl::Transform* t = screen_._CatchTrainUI->transform().FindDeep(door)) g = t->gameObject();
        }
        // An entry is added even when nothing was found, so that a missing open button does not
        // shift the close button to index 0. The scene-wide search is the fallback when the canvas
        // has no such child.
        doorButtonsFound_.emplace_back(g ? g : tl::GameObject::Find(door));
    }
}

// Puts the level in its waiting state with the door screen up; play begins once doorclose has run
// its routine.
void StationRun::DoorAfterInitialCameraPos() {
    GlobalVariables::mGameState = eGAME_STATE::StartStation;
    LevelScreen::SetToVisibleLayer(screen_._CatchTrainUI.get());
}

void StationRun::doorclose() {
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
    host_.StartCoroutine(ieRequestToDoorButton(1.0f, true, eGAME_STATE::StartStation));
}

// A live CatchTrainHandler takes precedence, even when its list is too short, in which case the
// result is null; the buttons found by name serve just when there is no handler. The index must
// not be negative, as only the upper end is checked.
tl::GameObject* StationRun::DoorButton(int index) const {
    if (CatchTrainHandler* handler = CatchTrainHandler::Instance()) {
        if (index < static_cast<int>(handler->btnDoor.size())) return handler->btnDoor[static_cast<std::size_t>(index)].get();
        return nullptr;
    }
    if (index < static_cast<int>(doorButtonsFound_.size())) return doorButtonsFound_[static_cast<std::size_t>(index)].get();
    return nullptr;
}

void StationRun::PlayDoorButtonSound(int index) const {
    if (tl::GameObject* button = DoorButton(index)) {
        if (auto* sound = button->GetComponent<tl::AudioSource>()) sound->Play();
    }
}

// Hides the open button, waits, then either offers the close button or goes on with the game. With
// isSetToGamePlay false it ends after showing the close button. With true it hides that button,
// and currentState, fixed when the routine was started, picks between starting play and finishing
// a station stop.
tl::Routine StationRun::ieRequestToDoorButton(float time, bool isSetToGamePlay, eGAME_STATE currentState) {
    if (tl::GameObject* open = DoorButton(0)) open->SetActive(false);
    co_await tl::WaitForSeconds{time};
    if (tl::GameObject* close = DoorButton(1)) close->SetActive(!isSetToGamePlay);
    if (!isSetToGamePlay) co_return;
    switch (currentState) {
    case eGAME_STATE::StartStation:
        StartGamePlayAfterInitialCameraPos();
        LevelScreen::SetToInVisibleLayer(screen_._CatchTrainUI.get());
        // The mode is set before ReAimCamera so that the camera is aimed for the free-hand view.
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        LevelCameras::ReAimCamera();
        break;
    case eGAME_STATE::MiddleStation:
    case eGAME_STATE::LastStation:
        CheckForLevelComplete();
        break;
    default:
        break;
    }
}

void StationRun::StartGamePlayAfterInitialCameraPos() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    LevelScreen::SetToVisibleLayer(screen_._HUDUI.get());
    LevelScreen::SetToVisibleLayer(screen_._GamePlayUI.get());
    GameTimerHandler* timer = GameTimerHandler::Instance();
    // The guided start needs both an unfinished tutorial and single-player mode. Otherwise the
    // instruction state is cleared and the timer starts at once, if the scene has one.
    if (tl::PlayerPrefs::GetInt(PreferenceKeys::TutorialDone) != 1 && GlobalVariables::isSinglePlayerMode) {
        // The guided start: the timer waits until the tutorial is over.
        tutorial_.StartGuidedStart();
    } else {
        tutorial_.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
        tutorial_.IsInstructionAvlaiable = false;
        tutorial_.isTutorialMode = false;
        if (timer) timer->isTimmerUpdate = true;
    }
}

// ---------------------------------------------------------------------------------------
// Station stops
void StationRun::OnStationStopLevelBase() {
    // Saved before the switch to view 4 below, because CheckForLevelComplete goes back to this
    // view when the train moves on. Saving after the switch would lose the player's choice.
    cameras_.cameraOldTag = cameras_.iCameraCurrentView;
    screen_.SetWarningText(LanguageHandler::GetCurrentLanguageText("Station Reached"), tl::Color::green(), 0);
    cameras_.SetCameraBasedOnTag(4);
    TrainMovementScript* train = TrainMovementScript::Instance();
    // The heavy drag holds the train at the platform until CheckForLevelComplete sets it back to
    // 0.
    if (train) train->RequestToRigiDrag(100.0f);

    LevelInfo* info = scoring_._scrLevelData ? scoring_._scrLevelData->FirstLevelInfo() : nullptr;
    if (info) {
        // The stop is counted here, once per halt; CheckForLevelComplete just reads the result. A
        // level starting with 2 stops has 1 left after the first halt and goes on, then 0 after
        // the second and ends.
        --info->_LevelStop;
    } else {
        tl::Log::Warning("GamePlayManager: a station stop without a level record counts as the last");
    }
    const bool stopsRemain = info && info->_LevelStop > 0;
    // Endless mode has no last station, so it overrides the counter. Without a level record
    // stopsRemain is false, which gives LastStation.
    GlobalVariables::mGameState =
        GlobalVariables::isEndlessMode || stopsRemain ? eGAME_STATE::MiddleStation : eGAME_STATE::LastStation;

    LevelScreen::SetToInVisibleLayer(screen_._GamePlayUI.get());
    LevelScreen::SetToVisibleLayer(screen_._CatchTrainUI.get());
    if (train) train->OpenDoor();
    OnStationLeaveTrain();
    // The state passed does not decide whether the level ends: MiddleStation and LastStation share
    // one case in the routine, and CheckForLevelComplete looks at the stop counter itself.
    host_.StartCoroutine(ieRequestToDoorButton(3.0f, true, eGAME_STATE::LastStation));
}

void StationRun::OnStationLeaveTrain() {
    tl::Log::Info("OnStationLeaveTrain");
    // The timer is stopped before the checks below, so time at the platform is not counted even in
    // a level without leaving passengers.
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = false;

    LevelManager* level = LevelManager::Instance();
    const TrainMovementScript* train = TrainMovementScript::Instance();
    if (!level || !train) return;
    for (std::size_t k = 0; k < level->_Characters.size(); ++k) {
        const LeaveCharacters& entry = level->_Characters[k];
        const auto& points = *DoorPoints(train, entry.isLeftSide);
        // Passengers are matched to doors by position in the list, not by distance: passenger 2
        // steps out at point 2 of its side. With three points on that side, passenger 3 gets no
        // door and is logged and skipped.
        tl::GameObject* door = k < points.size() ? points[k].get() : nullptr;
        tl::GameObject* figure = entry._Character.get();
        if (!door || !figure) {
            tl::Log::Warning("OnStationLeaveTrain: passenger " + std::to_string(k) + " has no door point or figure");
            continue;
        }
        tl::GameObject* copy = CopyFigure(figure, door->transform().position(), door->transform().rotation());
        tl::GameObject* end = entry._EndPoint.get();
        // A passenger without an end point still appears, and stays standing at the door.
        if (!copy || !end) continue;
        if (glm::distance(copy->transform().position(), end->transform().position()) < kWalkReach)
            WalkTo(copy, end->transform().position(), 0.0f, false);
    }
}

void StationRun::OnStationReached() {
    std::vector<CharacterInfo> waiting;
    // Endless mode takes the waiting passengers from the piece under the train; otherwise they
    // come from the level's entry for the current station. When neither is available the list
    // stays empty and the method returns below.
    if (const PatternScript* piece = EndlessPiece()) waiting = piece->_characterInfo;
    else if (LevelManager* level = GlobalVariables::isEndlessMode ? nullptr : LevelManager::Instance()) {
        const auto index = static_cast<std::size_t>(_iCurrentStationIndex);
        // The signed value is tested as well, because a negative index turns into a huge number in
        // the unsigned cast above.
        if (_iCurrentStationIndex >= 0 && index < level->_stationCharacterInfo.size())
            waiting = level->_stationCharacterInfo[index]._characterInStation;
    }
    const auto* points = DoorPoints(TrainMovementScript::Instance(), mb_IsStationLeftSide);
    if (waiting.empty() || !points || points->empty()) return;

    for (const CharacterInfo& passenger : waiting) {
        // A figure that is gone is passed over, so it does not hold up the others.
        tl::GameObject* figure = passenger._Character.get();
        if (!figure) continue;
        if (tl::GameObject* door = NearestDoor(*points, figure->transform().position()))
            WalkTo(figure, door->transform().position(), kBoardingDelay, true);
    }
    ClearAnimationFlagOfProgress();
    // The routine receives its own copy of the list, so the hiding does not depend on this local
    // or on the piece it came from.
    host_.StartCoroutine(ieRequestToDisableCharacter(waiting));
}

// Boards the level's own list of passengers. Unlike OnStationReached, the side is read from each
// passenger, so one call can serve both sides of the train.
void StationRun::OnStationCatchTrain() {
    LevelManager* level = LevelManager::Instance();
    if (!level || level->_characterInStation.empty()) return;
    const TrainMovementScript* train = TrainMovementScript::Instance();
    for (const StationCharacter& passenger : level->_characterInStation) {
        tl::GameObject* figure = passenger._Character.get();
        const auto* points = DoorPoints(train, passenger.isStationObjectOnLeftSide);
        // Without a train the point list is null, so no figure walks.
        if (!figure || !points) continue;
        tl::GameObject* door = NearestDoor(*points, figure->transform().position());
        if (!door) continue;
        // A figure may be strolling along waypoints; that mover has to stop first, or it and the
        // walking tween would both set the position.
        if (auto* mover = figure->GetComponent<tl::WaypointMover>()) mover->StopMoving();
        WalkTo(figure, door->transform().position(), kBoardingDelay, true);
    }
    ClearAnimationFlagOfProgress();
    host_.StartCoroutine(ieRequestToDisableStationCharacter(level->_characterInStation));
}

// Not a coroutine itself: it hands the list on and returns the routine of HideBoarded, which owns
// it from then on.
tl::Routine StationRun::ieRequestToDisableCharacter(std::vector<CharacterInfo> list) {
    return HideBoarded(std::move(list));
}

tl::Routine StationRun::ieRequestToDisableStationCharacter(std::vector<StationCharacter> list) {
    return HideBoarded(std::move(list));
}

void StationRun::RequestToHideStationObject(int stationTriggerVal) {
    if (GlobalVariables::isEndlessMode) {
        // The station number is not used in endless mode, where the piece under the train
        // identifies the station.
        if (const PatternScript* piece = EndlessPiece()) HideStation(piece->_stationInfo);
        return;
    }
    LevelManager* level = LevelManager::Instance();
    const auto index = static_cast<std::size_t>(stationTriggerVal);
    // The sign is checked before the converted index is trusted; a number outside the list is
    // logged and nothing is hidden.
    if (!level || stationTriggerVal < 0 || index >= level->_stationCharacterInfo.size()) {
        tl::Log::Warning("RequestToHideStationObject: no station " + std::to_string(stationTriggerVal));
        return;
    }
    HideStation(level->_stationCharacterInfo[index]);
}


void StationRun::GoAgain() {
    // Moves on to the next station's passenger list. This runs a second after
    // CheckForLevelComplete has hidden the station just served: leaving station 0 hides entry 0,
    // and then the index becomes 1.
    ++_iCurrentStationIndex;
    screen_.SetWarningText(LanguageHandler::GetCurrentLanguageText("Go Ahead for Next Station"), tl::Color::white(), 3);
    tl::Log::Info("GoAgain");
}

void StationRun::OnTargetComplete() { tl::Log::Info("OnTargetComplete"); }

// Releases the train and decides between going on and ending the level, from the counter already
// lowered at the halt. Going on reverses what the stop did: camera view, screens, timer and game
// state. Without a level record, and outside endless mode, the level ends.
void StationRun::CheckForLevelComplete() {
    // Scheduled before the decision, so showrateandshare is due two seconds later at middle
    // stations as well as at the last.
    host_.Invoke("showrateandshare", 2.0f, [this] { scoring_.showrateandshare(); });
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
    const LevelInfo* info = scoring_._scrLevelData ? scoring_._scrLevelData->FirstLevelInfo() : nullptr;
    if (GlobalVariables::isEndlessMode || (info && info->_LevelStop > 0)) {
        // On to the next station.
        RequestToHideStationObject(_iCurrentStationIndex);
        cameras_.SetCameraBasedOnTag(cameras_.cameraOldTag);
        LevelScreen::SetToVisibleLayer(screen_._GamePlayUI.get());
        LevelScreen::SetToInVisibleLayer(screen_._CatchTrainUI.get());
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        // The index must not rise before the station has been hidden above, as the hiding uses the
        // old value.
        host_.Invoke("GoAgain", 1.0f, [this] { GoAgain(); });
        return;
    }
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelComplete();
    scoring_.OnLevelCompleted();
}
