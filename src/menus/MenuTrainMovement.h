#pragma once

#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// Drives the train that rolls behind the menu pages: it eases up to its drive torque and
// coasts whenever it reaches its top speed. It has no brake and no states.
class MenuTrainMovement : public tl::Component {
public:
    std::vector<tl::Ref<tl::Rigidbody>> _WheelRigidBodys;
    // The drive torque it eases up to.
    int _iConstantForMoveVelocity = 0;
    // The drive torque now; starts at rest.
    float _fTrainMoveVelocity = 0.0f;
    float currentMaxSpeed = 0.0f;
    // The speed as the read-outs count it: the squared speed of the first wheel, divided by 5
    // in whole numbers.
    float m_fTrainSpeed = 0.0f;

    // Each wheel moves the drive torque a step towards its target, so a train with more
    // wheels picks up sooner.
    static constexpr float kRampPerSecond = 0.01f;

    // The drive step; every frame.
    void UpdateWheelRigidBodies();

    void Update() override;
};
