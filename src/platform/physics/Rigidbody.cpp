/*
 * Gathers what code asks of a body between fixed steps: pushes go into per-mode sums, and target
 * poses wait in optionals where a later call replaces an earlier one. Enabling and disabling add
 * the body to the physics world and remove it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailVehicle.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace tl {

void Rigidbody::Accumulator::Add(const glm::vec3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force += v; break;
        case ForceMode::Acceleration: acceleration += v; break;
        case ForceMode::Impulse: impulse += v; break;
        case ForceMode::VelocityChange: velocityChange += v; break;
    }
}

// Only force and impulse are divided by mass, and only force and acceleration are scaled by time.
// With m = 2 and dt = 0.02, a force of 10 gives 0.1 and an impulse of 10 gives 5. A mass of 1e-6
// or less makes both give nothing.
glm::vec3 Rigidbody::Accumulator::DeltaV(float m, float dt) const {
    const float invM = m > 1e-6f ? 1.0f / m : 0.0f;
    return (force * invM + acceleration) * dt + impulse * invM + velocityChange;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (vehicle_) vehicle_->MemberVelocitySet(*this, v);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { linear_.Add(force, mode); }
// Turned into world axes now, so rotating the body before the step does not redirect the push.
void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    linear_.Add(transform()->rotation() * localForce, mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) { angular_.Add(torque, mode); }
void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    angular_.Add(transform()->rotation() * localTorque, mode);
}

void Rigidbody::MovePosition(const glm::vec3& p) { movePosition_ = p; }
void Rigidbody::MoveRotation(const glm::quat& r) { moveRotation_ = glm::normalize(r); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

}  // namespace tl
