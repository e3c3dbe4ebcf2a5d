/*
 * Turns sliders, buttons and level events into the state a train follows: a throttle demand, a
 * junction direction on offer, held or released bodies, and horn and light flags. The requests to
 * take a switch all end in RequestToSwipe, which throws the junction at the current index, clears
 * the offer and moves the index on. After a crash, TakeReverseDirection releases the bodies and
 * runs the train backwards until its delayed call to ChangeToNormalDirection brings it to rest
 * facing forward again.
 */
#include "level/DrivingControls.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/GlobalVariables.h"
#include "core/TravelDirection.h"
#include "level/LevelManager.h"
#include "level/LevelScoring.h"
#include "level/LevelScreen.h"
#include "level/LevelTutorial.h"
#include "localization/LanguageHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "train/TrainMovementScript.h"
#include "widgets/ButtonAnims.h"
#include "world/AIWayPointMovement.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"
#include "world/TrackChangeHandler.h"
#include "world/TrainCollisionHandler.h"

namespace {

using I = e_INSTRUCTION_STATE;

// The offered side of the switch slider blinks with this period, in this colour.
constexpr double kSwitchBlinkSeconds = 0.5;
constexpr tl::Color kSwitchOfferColor{0.98f, 0.72f, 0.18f, 1.0f};

// The computer-driven train a collider belongs to, if any.
AIWayPointMovement* AiTrainOf(tl::Collider* collider) {
    // The search starts at the collider's own object and climbs through its parents, so a hit on
    // one part of a train still finds the script at its root.
    return collider ? collider->gameObject()->GetComponentInParent<AIWayPointMovement>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Throttle

void DrivingControls::TouchHandler() { OnAccelerometerSlider(); }

// Each early return leaves the previous demand standing. That matters most in the reverse run,
// whose demand of 1 is set once by TakeReverseDirection and would be overwritten here at the next
// frame.
void DrivingControls::OnAccelerometerSlider() {
    if (tutorial_.isTutorialCompletePopUpShow) return;
    tl::Slider* slider = _gAccelSlider.get();
    if (!slider) return;
    if (tutorial_.IsInstructionAvlaiable && GlobalVariables::mInsState != I::Accelration) return;
    if (isReverse) return;
    f_DiffInSpeed = slider->value();
    // When the direction is -1 the slider can only ask for zero or more: -0.4 becomes 0, while 0.4
    // passes unchanged.
    if (TravelDirection::TrainDirection == -1 && slider->value() <= 0.0f) f_DiffInSpeed = 0.0f;
    // Going past half throttle answers the throttle step and moves the tutorial on to braking;
    // exactly 0.5 does not.
    if (tutorial_.IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) tutorial_.ChangeInstructionState(I::Break);
}

void DrivingControls::OnAccelSliderClick() {}

void DrivingControls::CheckForInputs(glm::vec2 /*position*/, tl::TouchPhase /*phase*/) {}

// ---------------------------------------------------------------------------------------
// Track switches

void DrivingControls::OnDirectionChangeSlider() {
    // Runs every frame and also from the slider's own change callback. Taking a switch sets the
    // offer to None, so the second of two calls for one push returns here and does not use up the
    // next junction.
    if (tutorial_.isTutorialCompletePopUpShow || mDirectionToChange == eDIRECTION_TO_CHANGE::None) return;
    tl::Slider* slider = _gDirectionChangeSlider.get();
    if (!slider) return;
    const float v = slider->value();
    // Past a small dead band, and only the way the junction asks for.
    if ((v > 0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Right) ||
        (v < -0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Left))
        RequestToSwipe();
}

void DrivingControls::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

void DrivingControls::ShowSwitchOffer() {
    tl::Slider* slider = _gDirectionChangeSlider.get();
    if (!slider) return;
    tl::GameObject* object = slider->gameObject();
    const eDIRECTION_TO_CHANGE offer = mDirectionToChange;
    const bool offered = offer != eDIRECTION_TO_CHANGE::None;
    // Work done once per change of offer. The extra flag lets the very first call through:
    // shownOffer_ starts as None, so without it a slider that the scene left active would stay on
    // screen until the first offer came and went.
    if (offer != shownOffer_ || !switchShownOnce_) {
        switchShownOnce_ = true;
        shownOffer_ = offer;
        // A slider off offer is out of the way (and out of reach of fingers and keys); one
        // coming back starts from the middle.
        if (offered) slider->SetValueWithoutNotify(0.0f);
        if (object->activeSelf() != offered) object->SetActive(offered);
        if (offered) tutorial_.OnSwitchOffered(offer);
    }
    if (!offered) return;
    // The side on offer blinks, twice a second, in game-independent time so that it blinks
    // while a hint holds the game still; the other side stays dim.
    const bool on = std::fmod(tl::Time::realtimeSinceStartup(), kSwitchBlinkSeconds) < kSwitchBlinkSeconds / 2.0;
    for (const auto& [name, side] : {std::pair{"SwitchLeft", eDIRECTION_TO_CHANGE::Left},
                                     std::pair{"SwitchRight", eDIRECTION_TO_CHANGE::Right}}) {
        // A slider without these children, or with a child that carries no text, still works; that
        // side just goes unlabelled.
        tl::Transform* t = object->transform().Find(name);
        tl::Text* label = t ? t->gameObject()->GetComponent<tl::Text>() : nullptr;
        if (!label) continue;
        const bool isOffered = side == offer;
        // With the period of 0.5 s, a clock at 10.1 leaves a remainder of 0.1, below 0.25, and the
        // offered side takes the offer colour; at 10.3 the remainder is 0.3 and it turns white.
        label->color = isOffered ? (on ? kSwitchOfferColor : tl::Color::white()) : tl::Color::white().WithAlpha(0.35f);
        const char* key = isOffered ? (side == eDIRECTION_TO_CHANGE::Left ? "<< LEFT" : "RIGHT >>")
                                    : (side == eDIRECTION_TO_CHANGE::Left ? "< LEFT" : "RIGHT >");
        // Looked up each frame, so a change of language shows at once, but assigned only when the
        // text differs.
        if (std::string text = LanguageHandler::GetCurrentLanguageText(key); label->text != text) label->text = std::move(text);
    }
}

void DrivingControls::CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection, bool /*fromAI*/) {
    if (swipedDirection == mDirectionToChange) RequestToSwipe();
}

void DrivingControls::ChangeAIDirection(eDIRECTION_TO_CHANGE dir) {
    tl::Log::Line("ChangeAIDirection :", dir);
    if (dir == mDirectionToChange) RequestToSwipe();
}

void DrivingControls::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE direction) { mDirectionToChange = direction; }

void DrivingControls::RequestToResetDirectionChangeValue() { mi_DirectionChangeArrayVal = 0; }

// Chooses the junction list, then uses mi_DirectionChangeArrayVal as the index into it. In endless
// mode the piece under the train comes first; if there is no such piece, or the index is beyond
// its junctions, the level's own list is tried with the same index.
void DrivingControls::RequestToSwipe() {
    const std::vector<TrackInfo>* list = nullptr;
    if (GlobalVariables::isEndlessMode) {
        if (PatternManager* patterns = PatternManager::Instance()) {
            // The junctions of the piece under the train.
            if (PatternScript* pattern = patterns->PieceUnderTrain()) {
                // A piece with 3 junctions accepts indices 0 to 2; at 3 the list stays null and
                // the search falls through to the level's list.
                if (mi_DirectionChangeArrayVal >= 0 &&
                    mi_DirectionChangeArrayVal < static_cast<int>(pattern->_scrTrackChange.size()))
                    list = &pattern->_scrTrackChange;
            }
        }
    }
    if (!list) {
        LevelManager* manager = LevelManager::Instance();
        if (!manager || mi_DirectionChangeArrayVal < 0 ||
            mi_DirectionChangeArrayVal >= static_cast<int>(manager->_scrTrackChange.size())) {
            // Every junction of the level has been used: the request only moves the count on.
            mDirectionToChange = eDIRECTION_TO_CHANGE::None;
            ++mi_DirectionChangeArrayVal;
            SwitchTaken();
            return;
        }
        list = &manager->_scrTrackChange;
    }
    const TrackInfo& info = (*list)[static_cast<std::size_t>(mi_DirectionChangeArrayVal)];
    if (TrackChangeHandler* junction = info.trackChanger.get()) {
        junction->OnChangeTrackClick();
        // The junction's first child carries its direction sign.
        if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(false);
    } else {
        tl::Log::Warning("GamePlayManager: track switch " + std::to_string(mi_DirectionChangeArrayVal) +
                         " of the level has no junction");
    }
    // Reached with or without a junction object, so an empty entry uses up its offer and its index
    // too and cannot hold back the junctions after it.
    mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    ++mi_DirectionChangeArrayVal;
    SwitchTaken();
}

void DrivingControls::SwitchTaken() {
    // The switch hint is answered by doing what it says.
    if (GlobalVariables::mInsState == I::ChangeDirection) tutorial_.CloseZoneHint();
}

// ---------------------------------------------------------------------------------------
// Immediate stop and the reverse run

void DrivingControls::StopTrainImediatly() {
    BrakeForImmediateStop.Raise();
    freezeRigidBodies();
}

// Holds the train with zeroed velocities and a very high drag. The bodies stay under physics, so
// the train cannot pull away properly until UnFreezeRigidBodies takes the drag off again.
void DrivingControls::freezeRigidBodies() {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (!train) return;
    // This list covers the latest stop only; selectedBodies is the one UnFreezeRigidBodies walks.
    allrigidBodies.clear();
    for (tl::Rigidbody* body : train->gameObject()->GetComponentsInChildren<tl::Rigidbody>(true)) {
        allrigidBodies.emplace_back(body);
        // The list keeps growing over a level: every stop adds the train's bodies again.
        selectedBodies.emplace_back(body);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->drag = 1000.0f;
        body->angularDrag = 1000.0f;
    }
}

// A body frozen by three stops is listed three times and gets the same values three times, which
// changes nothing further. Entries whose body no longer exists are skipped. Drag ends at 0,
// whatever it was before the freeze.
void DrivingControls::UnFreezeRigidBodies() {
    for (const auto& ref : selectedBodies) {
        tl::Rigidbody* body = ref.get();
        if (!body) continue;
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
    }
}

// Needs the bodies released before the train can back away. The demand is fixed at full and
// isReverse shuts the slider out; both last until the call scheduled on the host arrives 12
// seconds later.
void DrivingControls::TakeReverseDirection() {
    if (screen_._LevelCrashed) LevelScreen::Hide(screen_._LevelCrashed);
    LevelScreen::SetToVisibleLayer(screen_._GamePlayUI.get());
    UnFreezeRigidBodies();
    isReverse = true;
    f_DiffInSpeed = 1.0f;
    TravelDirection::TrainDirection = -1;
    host_.Invoke("ChangeToNormalDirection", 12.0f, [this] { ChangeToNormalDirection(); });
    for (tl::GameObject* explosion : tl::GameObject::FindGameObjectsWithTag("Explosions")) tl::Destroy(explosion);
    // The reference to the train that was hit is kept after this, because ChangeToNormalDirection
    // needs it to set that train going again.
    if (AIWayPointMovement* aiTrain = AiTrainOf(TrainCollisionHandler::AiMovingTrainCollider.get()))
        aiTrain->OnRequestToSetInitialPosition();
    if (tl::Text* hint = screen_.crashResetAlertText.get()) hint->SetEnabled(true);
}

void DrivingControls::ChangeToNormalDirection() {
    levelCrashed = false;
    BrakeForImmediateStop.Raise();
    // Freezing stops the reverse motion and puts the current bodies on the list; releasing them
    // straight away takes the drag off, so the forward run starts from rest and not with leftover
    // backward speed.
    freezeRigidBodies();
    UnFreezeRigidBodies();
    TravelDirection::TrainDirection = 1;
    // From here the slider sets the demand again; until its next reading f_DiffInSpeed still holds
    // the 1 of the reverse run.
    isReverse = false;
    if (tl::Collider* obstacle = TrainCollisionHandler::disabledCollider.get()) obstacle->SetEnabled(true);
    if (TrainCollisionHandler* handler = TrainCollisionHandler::mee.get()) handler->EnableCollider();
    if (tl::Collider* hit = TrainCollisionHandler::AiMovingTrainCollider.get()) {
        if (AIWayPointMovement* aiTrain = AiTrainOf(hit)) aiTrain->mb_IsStart = true;
        // Dropped once used, so a later reverse run does not move this train again unless a new
        // hit records it.
        TrainCollisionHandler::AiMovingTrainCollider.reset();
    }
    if (tl::Text* hint = screen_.crashResetAlertText.get()) hint->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Horn and lights

void DrivingControls::OnHornClick() {
    // The horn button calls this every frame it is held; the zone pays once.
    if (!mb_HornEnabled) return;
    // Clearing the flag also tells OnResetHornBool that the horn was sounded, so leaving the zone
    // afterwards costs nothing.
    mb_HornEnabled = false;
    scoring_.AwardXp(250, LanguageHandler::GetCurrentLanguageText("250XP"), tl::Color::white());
}

// Entering a zone arms the horn and leaving disarms it. Enter, sound and leave gives +250 in
// total; enter and leave in silence gives -100; a second leave finds the flag already down and
// takes nothing.
void DrivingControls::OnResetHornBool(bool isEnable) {
    // Left the zone without sounding the horn.
    if (!isEnable && mb_HornEnabled) scoring_.AwardXp(-100, LanguageHandler::GetCurrentLanguageText("- 100XP"), tl::Color::red());
    mb_HornEnabled = isEnable;
}

void DrivingControls::OnLightClick() {
    isLightsOn = !isLightsOn;
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->SetLights(isLightsOn);
}
