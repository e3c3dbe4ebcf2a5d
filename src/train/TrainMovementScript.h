#pragma once

#include <vector>

#include "core/Doors.h"
#include "train/TrainDoors.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MotionBlur.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

class TrainCollisionHandler;

// The motion model of a drivable train (the player's, and in the race the computer-driven
// opponent's). Once per frame, after every other frame update, it turns the driver's throttle
// and brake into torque on the wheel bodies, measures the speed the whole game shows and
// compares against, and notices a stop inside a station's stop zone. The wheels' own drag
// (TrainWheelsScript) brakes and holds the train.
//
// The displayed speed is the squared speed of wheel body 0 divided by 5, cut to a whole
// number: 10 m/s shows 20, 20 m/s shows 80.
class TrainMovementScript : public tl::Component, public tl::LazySingleton<TrainMovementScript> {
public:
    // The engine's trigger handler; its mb_IsStationTriggered says the engine is inside a
    // station-stop zone.
    tl::Ref<TrainCollisionHandler> _scrEngineColliderScript;
    // The locomotive body: its drag and constraints are set here, and cameras and the
    // progress bar follow it.
    tl::Ref<tl::Rigidbody> _EngineRigidBody;
    // Current speed limit in displayed-speed units.
    int m_iSpeedLimiterValue = 25;
    // Torque target at full throttle.
    int _iConstantForMoveVelocity = 0;
    // Top speed in displayed-speed units.
    float _fMaxSpeedOfTrain = 0.0f;
    // The spin cap every wheel body takes at its first tick.
    float maxAngularVelocity = 50.0f;
    float _fDoorOpenXVal = 0.0f;
    float _fDoorOpenZVal = 0.0f;
    float doorOpenTimer = 0.5f;
    // The displayed speed (whole numbers).
    float m_fTrainSpeed = 0.0f;
    // Current drive torque, ramped towards the target.
    float _fTrainMoveVelocity = 0.0f;
    // Driven wheel bodies in a fixed order; element 0 is the speed probe.
    std::vector<tl::Ref<tl::Rigidbody>> _WheelRigidBodys;
    std::vector<tl::Ref<tl::Light>> _TrainLights;
    // Boarding points on each side, for the passengers.
    std::vector<tl::Ref<tl::GameObject>> _LeftSideDoorPoints;
    std::vector<tl::Ref<tl::GameObject>> _RightSideDoorPoints;
    std::vector<Doors> _CompartmentDoors;
    // Bodies let loose when a race train crashes.
    std::vector<tl::Ref<tl::Rigidbody>> _rigidBodiesToRemoveConsrtrain;
    // Which constraint regime was applied last: true = released, false = height frozen.
    bool ISKinematic = false;
    // Torque target of the current step.
    float fTrainMaximumTorque = 0.0f;
    // Brake flag copied at the start of the drive step.
    bool ISBreak = false;
    // Rate of the torque ramp.
    float dragSpeed = 0.001f;
    // Speed cap set by the throttle position.
    float currentMaxSpeed = 0.0f;

    // First tick: lamps off and the opening speed limit of 60.
    void Awake() override;
    void Start() override;
    // The tick, after every other frame update.
    void LateUpdate() override;

    void SetLights(bool isVisible);
    void ResetSpeedLimiterValues(int SpeedLimit);
    // The engine body's linear drag: 100 holds the train at a station, 0 lets it go.
    void RequestToRigiDrag(float dragAmount);
    // The throttle and brake that apply to this train: the opponent's in the race for the
    // computer-driven train, the player's for every other.
    float getSpeed() const;
    bool getBreak() const;
    void RedefineMaximumLimitOfTrain();
    void UpdateWheelRigidBodies();
    void CheckForStationStop();
    // Frees the bodies listed in _rigidBodiesToRemoveConsrtrain of their constraints.
    void OnCollisionDisableLimits();
    // The door movement belongs with the doors.
    // The carriages' doors as they slide.
    TrainDoorSet DoorSet() const;
    void OpenDoor();
    void CloseDoor();

    // Whether this train follows the race opponent's values.
    bool IsComputerDriven() const;

private:
    void UpdateMotionBlur();

    tl::Ref<tl::MotionBlur> motionBlur_;
    double nextBlurLookup_ = 0.0;
};
