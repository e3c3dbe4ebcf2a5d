#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/scene/Component.h"

namespace tl {

class RailVehicle;

// A body the physics step moves. Its object's transform is the body's pose: the step reads
// it (so code may place a body by hand), moves it, and writes it back.
//
// Free bodies integrate forces, drag, constraints and contacts with solid colliders. A body
// inside a RailVehicle rides the rails instead: the vehicle gathers the forces and torques
// of all its bodies into one speed along the route (see RailVehicle).
//
// Forces and torques added between fixed steps accumulate and act, all together, at the
// next fixed step; a frame without a fixed step carries them over to the next frame.
class Rigidbody : public Component {
public:
    // Tuning, read at every fixed step.
    float mass = 1.0f;
    // Linear drag: each fixed step the velocity is multiplied by max(0, 1 - drag * 0.02), so
    // a drag of 50 or more holds the body still.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Spin cap in radians per second.
    float maxAngularVelocity = 7.0f;
    // The world has no ground of its own, so bodies fall only when asked to.
    bool useGravity = false;
    // Kinematic bodies are moved by code (MovePosition or their transform) and never by
    // forces or contacts; they still push others and report triggers.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 position() const;
    glm::quat rotation() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // Moves a kinematic body to the pose at the next fixed step (its velocity follows from
    // the move); a free body is simply placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The vehicle this body rides the rails with, if any.
    RailVehicle* railVehicle() const { return vehicle_; }

    // What has been added since the last fixed step, in world axes, for Force mode
    // (tests and diagnostics read these).
    glm::vec3 pendingForce() const { return linear_.force; }
    glm::vec3 pendingTorque() const { return angular_.force; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RailVehicle;

    // One accumulator per force mode: they scale differently when the step consumes them.
    struct Accumulator {
        glm::vec3 force{0.0f};
        glm::vec3 acceleration{0.0f};
        glm::vec3 impulse{0.0f};
        glm::vec3 velocityChange{0.0f};
        void Add(const glm::vec3& v, ForceMode mode);
        void Clear() { *this = Accumulator{}; }
        // The change of velocity it makes over `dt` for a body of mass (or inertia) `m`.
        glm::vec3 DeltaV(float m, float dt) const;
    };

    Accumulator linear_;
    Accumulator angular_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
    RailVehicle* vehicle_ = nullptr;
    int memberIndex_ = -1;
    bool registered_ = false;
};

}  // namespace tl
