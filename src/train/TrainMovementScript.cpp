/*
 * Drives one train from LateUpdate. Each tick first matches the engine body's constraints to the
 * game state, then measures the speed from wheel 0, and then updates the blur, applies the wheel
 * torques and looks for a station stop; those three steps all read the fresh speed. Throttle and
 * brake come from the current TrainControls, or are 0 and false when there are none. The torque
 * ramp in _fTrainMoveVelocity is shared by all wheels and carries over between frames. Speed
 * limits and station stops are announced through LevelEvents.
 */
#include "train/TrainMovementScript.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "core/TravelDirection.h"
#include "train/TrainControls.h"
#include "train/TrainDoors.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "world/TrainCollisionHandler.h"

namespace {

// Clamping t keeps a long frame from overshooting the target: a rate of 10 over 0.2 s gives 2,
// which counts as 1 and lands exactly on b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

bool Is(eGAME_STATE s, std::initializer_list<eGAME_STATE> states) {
    return std::find(states.begin(), states.end(), s) != states.end();
}

}  // namespace

void TrainMovementScript::Awake() {
    // Speed-limit zones set the limit of the train the level follows.
    LevelEvents::SpeedLimitZone.Connect(this, [this](int limit) {
        if (Instance() == this) ResetSpeedLimiterValues(limit);
    });
}

void TrainMovementScript::Start() {
    SetLights(false);
    // Going through the method also tells the listeners of SpeedLimitChanged about the opening
    // limit.
    ResetSpeedLimiterValues(60);
}

void TrainMovementScript::SetLights(bool isVisible) {
    for (const auto& light : _TrainLights) {
        if (tl::Light* l = light.get()) l->SetEnabled(isVisible);
    }
}

void TrainMovementScript::ResetSpeedLimiterValues(int SpeedLimit) {
    m_iSpeedLimiterValue = SpeedLimit;
    LevelEvents::SpeedLimitChanged.Raise(SpeedLimit);
}

void TrainMovementScript::RequestToRigiDrag(float dragAmount) {
    if (tl::Rigidbody* engine = _EngineRigidBody.get()) engine->drag = dragAmount;
}

bool TrainMovementScript::IsComputerDriven() const {
    const auto* race = GetComponent<TrainCollisionMultiPlayerHandler>();
    return race && race->isAI;
}

float TrainMovementScript::getSpeed() const {
    const TrainControls* controls = TrainControls::Current();
    if (!controls) return 0.0f;
    return IsComputerDriven() ? controls->f_DiffInSpeed_AI : controls->f_DiffInSpeed;
}

bool TrainMovementScript::getBreak() const {
    const TrainControls* controls = TrainControls::Current();
    if (!controls) return false;
    return IsComputerDriven() ? controls->mb_IsAIBreak : controls->mb_IsBreak;
}

void TrainMovementScript::RedefineMaximumLimitOfTrain() {
    // With a top speed of 120, half throttle caps the train at 60, while a throttle of 0 or -1
    // gives a cap of 0. The top speed must not be negative, since clamp needs its bounds in order.
    currentMaxSpeed = std::clamp(_fMaxSpeedOfTrain * getSpeed(), 0.0f, _fMaxSpeedOfTrain);
}

void TrainMovementScript::LateUpdate() {
    using S = eGAME_STATE;
    const S state = GlobalVariables::mGameState;

    // The engine body's constraint regime follows the state: height held while driving,
    // paused or in a tutorial hint; released whenever the train is held by drag.
    if (ISKinematic && Is(state, {S::GamePlay, S::Pause, S::Instruction})) {
        ISKinematic = false;
        if (tl::Rigidbody* engine = _EngineRigidBody.get()) engine->constraints = tl::RigidbodyConstraints::FreezePositionY;
    } else if (!ISKinematic &&
               Is(state, {S::InitialDelay, S::LevelComplete, S::LevelFailed, S::Station, S::ExitPopUp, S::Rate})) {
        ISKinematic = true;
        if (tl::Rigidbody* engine = _EngineRigidBody.get()) engine->constraints = tl::RigidbodyConstraints::None;
    }

    if (state == S::InitialDelay) {
        // The opening sweep: no drive, and the read-out keeps its last value.
        for (const auto& wheel : _WheelRigidBodys) {
            _fTrainMoveVelocity = 0.0f;
            if (tl::Rigidbody* w = wheel.get()) w->AddTorque(glm::vec3(0.0f));
        }
        return;
    }
    if (_WheelRigidBodys.empty()) return;
    if (tl::Rigidbody* probe = _WheelRigidBodys.front().get()) {
        const glm::vec3 v = probe->velocity();
        // Truncation makes every speed below about 2.2 m/s show as 0, so a reading of 0 does not
        // yet mean that the train stands still.
        m_fTrainSpeed = std::trunc(glm::dot(v, v) / 5.0f);
    }
    UpdateMotionBlur();
    UpdateWheelRigidBodies();
    CheckForStationStop();
}

void TrainMovementScript::UpdateMotionBlur() {
    // Unscaled time keeps the one-second retry independent of the game's time scale.
    // nextBlurLookup_ starts at 0, so the first search is not delayed.
    if (!motionBlur_ && tl::Time::unscaledTime() >= nextBlurLookup_) {
        // The camera may arrive after the train; look again now and then, not every frame.
        motionBlur_ = tl::Ref<tl::MotionBlur>(tl::FindObjectOfType<tl::MotionBlur>());
        nextBlurLookup_ = tl::Time::unscaledTime() + 1.0;
    }
    // With a top speed of 120 the blur switches on above 110.
    if (tl::MotionBlur* blur = motionBlur_.get()) blur->isBlurActivate = m_fTrainSpeed > _fMaxSpeedOfTrain - 10.0f;
}

void TrainMovementScript::UpdateWheelRigidBodies() {
    if (_WheelRigidBodys.empty() || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
    RedefineMaximumLimitOfTrain();
    ISBreak = getBreak();
    const float throttle = getSpeed();
    const int direction = TravelDirection::TrainDirection;
    const float dt = tl::Time::deltaTime();
    // The ramp moves once per wheel body, so a train with more driven wheels picks up its
    // drive sooner.
    for (const auto& wheel : _WheelRigidBodys) {
        tl::Rigidbody* w = wheel.get();
        if (ISBreak) {
            // Braking drops the built-up drive at once; after the brake is released the ramp
            // starts again from -1.
            _fTrainMoveVelocity = -1.0f;
            if (w) w->AddTorque(glm::vec3(-1.0f, 0.0f, 0.0f));
            continue;
        }
        bool drive = false;
        if (direction == 1) {
            fTrainMaximumTorque = throttle * static_cast<float>(_iConstantForMoveVelocity);
            // With a top speed of 120 the ramp rate is 0.005 below a displayed speed of 70 and
            // 0.007 from there on.
            dragSpeed = m_fTrainSpeed < static_cast<float>(static_cast<int>(_fMaxSpeedOfTrain) - 50) ? 0.005f : 0.007f;
            // From 0 towards a target of 1000, at rate 0.005 and a frame of 0.02 s, one pass adds
            // 0.1, so four wheel bodies add about 0.4 per frame. An unset wheel still advances the
            // ramp.
            _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * dt);
            // At the cap only the torque is withheld; the ramp goes on, so drive returns at its
            // current strength once the speed falls below the cap.
            drive = m_fTrainSpeed < currentMaxSpeed;
        } else if (direction == -1) {
            // Reverse aims for half the forward torque.
            fTrainMaximumTorque = throttle * (static_cast<float>(_iConstantForMoveVelocity) * 0.5f);
            // At a displayed speed of 1 or less before ReverseDone neither branch applies, and
            // dragSpeed keeps its last value.
            if (m_fTrainSpeed > 1.0f && !TravelDirection::ReverseDone) {
                dragSpeed = 5.0f;
            } else if (TravelDirection::ReverseDone) {
                dragSpeed = 10.0f;
            }
            _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * dt);
            // Until ReverseDone the throttle's cap applies; afterwards a fixed limit of 5 takes
            // its place, whatever the throttle.
            drive = (m_fTrainSpeed < currentMaxSpeed && !TravelDirection::ReverseDone) ||
                    (m_fTrainSpeed < 5.0f && TravelDirection::ReverseDone);
        } else {
            continue;
        }
        // The ramp is computed the same way for both directions; the factor of -1 turns the torque
        // round for reverse.
        if (drive && w) w->AddRelativeTorque(glm::vec3(_fTrainMoveVelocity * static_cast<float>(direction), 0.0f, 0.0f));
    }
}

void TrainMovementScript::CheckForStationStop() {
    TrainCollisionHandler* handler = _scrEngineColliderScript.get();
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || m_fTrainSpeed > 0.0f || !handler ||
        !handler->mb_IsStationTriggered) {
        return;
    }
    if (_WheelRigidBodys.empty() || !_WheelRigidBodys.front()) return;
    // The displayed speed already reads 0 at 2 m/s, so the true speed is tested as well: the stop
    // counts only at 1 m/s or less.
    if (glm::length(_WheelRigidBodys.front()->velocity()) > 1.0f) return;
    // Reported once per entry into the zone.
    handler->mb_IsStationTriggered = false;
    const TrainControls* controls = TrainControls::Current();
    const bool reversing = controls && controls->isReverse;
    if (GlobalVariables::isEndlessMode) {
        LevelEvents::EndlessStationStop.Raise();
    } else {
        tl::Log::Line("--OnStationStop.. isReverse", reversing);
        // Outside endless mode a stop while reversing uses up the trigger without an event;
        // endless mode raises its event either way.
        if (!reversing) LevelEvents::StationStop.Raise();
    }
    if (!reversing) handler->DisableCollider();
}

void TrainMovementScript::OnCollisionDisableLimits() {
    for (const auto& body : _rigidBodiesToRemoveConsrtrain) {
        if (tl::Rigidbody* b = body.get()) b->constraints = tl::RigidbodyConstraints::None;
    }
}

TrainDoorSet TrainMovementScript::DoorSet() const {
    // The set holds a reference to _CompartmentDoors, not a copy, so it must not outlive this
    // train. OpenDoor and CloseDoor use it only within the call.
    return {_CompartmentDoors, _fDoorOpenXVal, _fDoorOpenZVal, doorOpenTimer, name()};
}

void TrainMovementScript::OpenDoor() { TrainDoors::Open(DoorSet()); }

void TrainMovementScript::CloseDoor() { TrainDoors::Close(DoorSet()); }
