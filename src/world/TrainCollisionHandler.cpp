/*
 * Turns the train's contacts with zones and obstacles into game events. On entry, the zone's
 * TriggerPropertiesForTrain selects the reaction: either a LevelEvents signal is raised or a
 * component on the zone's object is called to do the work. Only a handler marked IsEngine reacts
 * to zones. Station visits keep state between entry and exit, with _cCollider holding the zone
 * entered and finalStopCol the one last missed. Signal zones also make a race opponent brake and
 * later pull away, while a crash of the player's train ends the level through lFailCall.
 */
#include "world/TrainCollisionHandler.h"

#include <optional>

#include "world/CameraChangerHandler.h"
#include "world/TrainStaticCamera.h"
#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "core/TravelDirection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Templates.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"
#include "world/AIWayPointMovement.h"
#include "world/CarAIEnableOnTrigger.h"
#include "world/CharAIEnableOnTrigger.h"
#include "world/InstructionTriggerScript.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/TrainAIEnableOnTrigger.h"
#include "world/TrainSignalHandler.h"
#include "world/TrainStationTransform.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using K = eTRIGGER_STATE;

// A zone's own box; zones built without one fall back to the collider that was entered.
void SwitchZoneBoxOff(tl::Collider* entered) {
    // The box is preferred even when another collider on the same object was the one entered.
    tl::Collider* box = entered->gameObject()->GetComponent<tl::BoxCollider>();
    (box ? box : entered)->SetEnabled(false);
}

// The tutorial step a tutorial zone starts, if its kind starts one.
bool StepFor(e_INSTRUCTION_TRIGGER kind, e_INSTRUCTION_STATE& step) {
    using T = e_INSTRUCTION_TRIGGER;
    using I = e_INSTRUCTION_STATE;
    // On a false return `step` is left untouched, so callers must test the result before using it.
    switch (kind) {
    case T::SpeedTrigger: step = I::SpeedLimit; return true;
    case T::ChangeDirectionLeft_Trigger: step = I::ChangeDirection_Left; return true;
    case T::ChangeDirectionRight_Trigger: step = I::ChangeDirection_Right; return true;
    case T::HornTrigger: step = I::Horn; return true;
    case T::StationStopTrigger: step = I::Break; return true;
    case T::AITrainSignalTrigger: step = I::Signals; return true;
    default: return false;
    }
}

void MissingPart(const tl::Collider* zone, const char* part) {
    tl::Log::Warning("TrainCollisionHandler: zone " + zone->gameObject()->name + " has no " + part);
}

}  // namespace

void TrainCollisionHandler::Start() { mee = this; }

// The opponent is told apart by the race handler found through its parents; the same test decides
// who won at the finish and whose crashes are ignored here.
bool TrainCollisionHandler::OnOpponent() const { return GetComponentInParent<TrainCollisionMultiPlayerHandler>() != nullptr; }

void TrainCollisionHandler::DisableCollider() {
    if (tl::Collider* c = _cCollider.get()) c->SetEnabled(false);
}

void TrainCollisionHandler::EnableCollider() {
    // Re-arms the station being visited, if one is still remembered. After a missed stop
    // _cCollider has been cleared, so it is finalStopCol below that brings the zone back.
    if (tl::Collider* c = _cCollider.get()) c->SetEnabled(true);
    tl::Log::Info("++EnableCollider: ");
    if (tl::Collider* last = finalStopCol.get()) {
        tl::Log::Line("++_cColliderToEnable: ", last->gameObject()->name);
        last->SetEnabled(true);
    }
}

void TrainCollisionHandler::lFailCall() {
    // The state changes before the event goes out, so listeners already see LevelFailed, and
    // OnCollisionEnter ignores further contacts from then on.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    LevelEvents::LevelFailed.Raise();
}

// ---------------------------------------------------------------------------------------
// Zones

void TrainCollisionHandler::OnTriggerEnter(tl::Collider* other) {
    if (!IsEngine || !other) return;
    tl::GameObject* zone = other->gameObject();
    auto* props = zone->GetComponent<TriggerPropertiesForTrain>();
    // A zone without train properties may still be a tutorial zone. One carrying both components
    // is handled by its train properties alone.
    if (!props) {
        auto* tutorial = zone->GetComponent<InstructionTriggerScript>();
        if (!tutorial) return;
        e_INSTRUCTION_STATE step{};
        // Kinds that start no step leave here with their collider still on.
        if (!StepFor(tutorial->mTriggerState, step)) return;
        if (tutorial->mTriggerState == e_INSTRUCTION_TRIGGER::SpeedTrigger)
            GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
        // Each hint shows once.
        other->SetEnabled(false);
        LevelEvents::HintZone.Raise(step);
        return;
    }

    // Kept on both entry and exit, so it names the last zone with properties that the engine
    // touched.
    _TriggerScript = props;
    switch (props->mTriggerState) {
    case K::None: break;
    case K::SpeedLimiter:
        LevelEvents::SpeedLimitZone.Raise(props->SpeedLimit);
        break;
    case K::Horn:
        LevelEvents::HornZone.Raise(true);
        break;
    case K::HornGateClose:
        // A zone lacking its working part only logs a warning; the train runs on and nothing else
        // is affected.
        if (auto* gate = zone->GetComponent<OnTriggerFunctionalities>()) gate->OnTriggered();
        else MissingPart(other, "crossing gate");
        break;
    case K::DirectionChangeEnable:
        // A trick junction offers its fake direction, while the arrow sign on the approach goes on
        // showing mDirection.
        LevelEvents::SwitchOffer.Raise(props->mb_IsFakeDirectionAvalaiable ? props->mFakeDirection : props->mDirection);
        break;
    case K::StationStop:
        // Remembered so that OnTriggerExit can tell whether the zone being left is the one entered
        // last.
        _cCollider = other;
        mb_IsStationTriggered = true;
        tl::Log::Line("isMultiPlayerMode?? ", GlobalVariables::isMultiPlayerMode);
        if (GlobalVariables::isMultiPlayerMode) {
            // The first train into the finish decides the race.
            if (!OnOpponent()) {
                LevelEvents::RaceWon.Raise();
            } else {
                // An opponent reaching the finish costs the player the level, through the same
                // call as a crash.
                lFailCall();
            }
        }
        break;
    case K::DirectionChangeDisable:
        // The zone works both ways: with direction 1 it withdraws the offer, while with -1 the
        // train meets it from the far side and it makes the offer instead. Other values raise
        // nothing.
        if (TravelDirection::TrainDirection == 1) LevelEvents::SwitchOffer.Raise(eDIRECTION_TO_CHANGE::None);
        else if (TravelDirection::TrainDirection == -1) LevelEvents::SwitchOffer.Raise(props->mDirection);
        break;
    case K::AITrainStart:
        if (auto* start = zone->GetComponent<TrainAIEnableOnTrigger>()) start->OnTriggerToEnableAIMovement();
        else MissingPart(other, "train start");
        break;
    case K::AICarStart:
        if (auto* start = zone->GetComponent<CarAIEnableOnTrigger>()) start->OnTriggerToEnableAIMovement();
        else MissingPart(other, "vehicle start");
        // Switched off even if the start component was missing, so the zone acts, or warns, once
        // until it is re-armed.
        SwitchZoneBoxOff(other);
        break;
    case K::TrainSignalAlert:
        if (auto* signal = zone->GetComponent<TrainSignalHandler>()) signal->SetSignalToRed();
        else MissingPart(other, "signal");
        SwitchZoneBoxOff(other);
        tl::Log::Info("-- TrainSignalAlert--");
        // Does nothing for the player's train, which has no race handler above it. It reads the
        // zone's description, not its collider, so the box may already be off.
        AiCheck(props);
        break;
    case K::TrainSignalAlertExit:
        LevelEvents::SignalPassed.Raise();
        break;
    case K::LeftTrainStationTrigger:
    case K::RightTrainStationTrigger:
        {
            // An empty optional means the zone has no TrainStationTransform at all; a zone that
            // has one passes its reference on even if that reference is empty.
            std::optional<tl::Ref<tl::GameObject>> cameraPoint;
            if (auto* station = zone->GetComponent<TrainStationTransform>()) cameraPoint = station->_stationTransform;
            else MissingPart(other, "station camera point");
            // The first argument is true for a station on the left and false for one on the right.
            LevelEvents::StationSide.Raise(props->mTriggerState == K::LeftTrainStationTrigger, cameraPoint);
        }
        break;
    case K::StaticCameraEntry:
        if (auto* fixed = zone->GetComponent<TrainStaticCamera>()) {
            LevelEvents::FixedCameraEntered.Raise(fixed->cameraMode, fixed->_currentTransform.get());
        } else {
            MissingPart(other, "fixed camera");
        }
        break;
    case K::StaticCameraExit:
        LevelEvents::FixedCameraLeft.Raise();
        break;
    case K::TunnelStaticCameraEntry:
        LevelEvents::TunnelZone.Raise(true);
        break;
    case K::TunnelStaticCameraExit:
        LevelEvents::TunnelZone.Raise(false);
        break;
    case K::AICharacterStart:
        if (auto* start = zone->GetComponent<CharAIEnableOnTrigger>()) start->OnTriggerToEnableAICharsMovement();
        else MissingPart(other, "pedestrian start");
        SwitchZoneBoxOff(other);
        break;
    case K::MenuCameraChanger:
        if (auto* changer = zone->GetComponent<CameraChangerHandler>()) changer->RequestToSwitchCamera(changer->_cameraIndex);
        else MissingPart(other, "menu camera changer");
        tl::Log::Info("MenuCameraChanger");
        break;
    case K::SnowEffectOn:
        LevelEvents::SnowZone.Raise(true);
        break;
    case K::SnowEffectOff:
        LevelEvents::SnowZone.Raise(false);
        break;
    case K::RainEffectOn:
        LevelEvents::RainZone.Raise(true);
        break;
    case K::RainEffectOff:
        LevelEvents::RainZone.Raise(false);
        break;
    case K::TrainSignalAlertMP:
    case K::TrainSignalAlertExitMP:
        // The race's own handler reacts to these.
        break;
    }
}

void TrainCollisionHandler::OnTriggerExit(tl::Collider* other) {
    if (!IsEngine || !other) return;
    auto* props = other->gameObject()->GetComponent<TriggerPropertiesForTrain>();
    if (!props) return;
    _TriggerScript = props;
    if (props->mTriggerState == K::StationStop) {
        // Leaving without stopping misses the station: its zone stays off until re-armed.
        if (_cCollider == other) {
            other->SetEnabled(false);
            // Noted before _cCollider is cleared, because EnableCollider needs it to re-arm the
            // missed stop.
            finalStopCol = other;
            tl::Log::Info(other->gameObject()->name);
            _cCollider.reset();
        }
        mb_IsStationTriggered = false;
    } else if (props->mTriggerState == K::Horn) {
        LevelEvents::HornZone.Raise(false);
        // The whole object goes off, not just its collider, so making it usable again takes
        // SetActive(true), as the piece reset does for its horn zones.
        other->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------
// The race opponent

void TrainCollisionHandler::AiCheck(TriggerPropertiesForTrain* zone) {
    const auto* race = GetComponentInParent<TrainCollisionMultiPlayerHandler>();
    if (!race || !zone) return;
    tl::Log::Line("--Ai check..", zone->mTriggerState, " isMulti??", race != nullptr);
    switch (zone->mTriggerState) {
    case K::TrainSignalAlert:
        // The brake goes on at once and stays on until ApplySpeetoAI releases it after
        // kSignalWaitSeconds.
        LevelEvents::OpponentBrake.Raise(true);
        tl::Log::Line("--SignalTime:: ", static_cast<int>(kSignalWaitSeconds));
        Invoke("ApplySpeetoAI", kSignalWaitSeconds, [this] { ApplySpeetoAI(); });
        break;
    case K::DirectionChangeEnable: {
        // The opponent sometimes misses a junction, the weaker ones more often.
        chancesToFail = tl::Random::Range(0, 100);
        const TrainMultiPlayerManager* manager = TrainMultiPlayerManager::Instance();
        // Without a manager the level counts as 0, which puts the opponent among those that can
        // miss a junction.
        const int level = manager ? manager->inteligenceLevel : 0;
        tl::Log::Line("--IntelegenceLvl: ", level, " chancesToFail: ", chancesToFail);
        // Both conditions must hold for a miss: level 2 with a draw of 24 misses the junction,
        // while a draw of 25, or level 3 with any draw, takes it.
        if (level <= 2 && chancesToFail < 25) {
            tl::Log::Info("--So AI Direction Fials");
        } else {
            LevelEvents::OpponentSwitch.Raise(zone->mDirection);
        }
        break;
    }
    case K::LeftTrainStationTrigger:
    case K::RightTrainStationTrigger:
        // Braking for a station begins two seconds after the zone is entered, not at its edge.
        Invoke("UseAIBreak", 2.0f, [] { LevelEvents::OpponentBrake.Raise(true); });
        break;
    default:
        break;
    }
}

void TrainCollisionHandler::ApplySpeetoAI() {
    // The brake is released first and in every case, even when no speed can be looked up below.
    LevelEvents::OpponentBrake.Raise(false);
    if (const TrainMultiPlayerManager* manager = TrainMultiPlayerManager::Instance()) {
        const int level = manager->inteligenceLevel;
        // The level indexes the speed table, so it is checked against both ends: with three
        // speeds, levels 0 to 2 set the throttle and level 3 leaves it as it was.
        if (level >= 0 && level < static_cast<int>(manager->inteligenceSpeeds.size()))
            LevelEvents::OpponentThrottle.Raise(manager->inteligenceSpeeds[static_cast<std::size_t>(level)]);
    }
    tl::Log::Info("-- Apply speed now::");
}

// ---------------------------------------------------------------------------------------
// Obstacles

void TrainCollisionHandler::OnCollisionEnter(const tl::Collision& collision) {
    // The opponent's crashes are the race's own business.
    if (OnOpponent()) return;
    // Limits a run to one crash: lFailCall below moves the state out of GamePlay, so a second
    // obstacle hit in the same pile-up stops here.
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
    tl::Collider* obstacle = collision.collider;
    if (!obstacle || !obstacle->gameObject()->CompareTag(_sObstacleTag)) return;

    // Raised while the state is still GamePlay, so crash listeners run before those of
    // LevelFailed.
    LevelEvents::TrainCrashed.Raise();
    // Contact 0 may be read only if the collision reports at least one; with no contact or no
    // effect named, the crash goes on without particles.
    if (!_Particle.empty() && collision.contactCount() > 0)
        tl::Templates::Instantiate(_Particle, collision.GetContact(0).point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), gameObject());
    lFailCall();
    // Off from here on, so the wreck no longer collides with this obstacle; disabledCollider keeps
    // track of which one it was.
    obstacle->SetEnabled(false);
    disabledCollider = obstacle;
    tl::Log::Line("--ObstacleName: ", obstacle->gameObject()->name);
    tl::GameObject* parent = obstacle->gameObject()->parent();
    // Only the direct parent is examined, so a computer-driven train is recognised when its
    // colliders sit one level below the object that moves it.
    if (parent && parent->GetComponent<AIWayPointMovement>()) {
        tl::Log::Info("--Hits with Ai Train--");
        AiMovingTrainCollider = obstacle;
    }
}
