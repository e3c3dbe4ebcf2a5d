/*
 * Each frame measures the first wheel's speed, then eases the torque and applies it to the wheels
 * while below top speed.
 */
#include "menus/MenuTrainMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/Time.h"

void MenuTrainMovement::Update() { UpdateWheelRigidBodies(); }

void MenuTrainMovement::UpdateWheelRigidBodies() {
    if (_WheelRigidBodys.empty()) return;
    if (const tl::Rigidbody* first = _WheelRigidBodys.front().get()) {
        const glm::vec3 v = first->velocity();
        // A velocity of 10 gives 100 / 5 = 20, so currentMaxSpeed must be given on this squared
        // scale.
        m_fTrainSpeed = static_cast<float>(static_cast<int>(glm::dot(v, v)) / 5);
    }
    const float step = std::clamp(tl::Time::deltaTime() * kRampPerSecond, 0.0f, 1.0f);
    const float target = static_cast<float>(_iConstantForMoveVelocity);
    for (const auto& wheel : _WheelRigidBodys) {
        // Eases on even while coasting, when no torque is applied.
        _fTrainMoveVelocity += (target - _fTrainMoveVelocity) * step;
        if (currentMaxSpeed > m_fTrainSpeed) {
            if (tl::Rigidbody* w = wheel.get()) w->AddRelativeTorque(glm::vec3(_fTrainMoveVelocity, 0.0f, 0.0f));
        }
    }
}
