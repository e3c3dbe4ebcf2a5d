#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch. `normal` points from the other collider towards
// this one (the direction this collider is pushed).
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two solid colliders, as the receiving side sees it: `collider` is the
// other side's collider, `rigidbody` the body it belongs to (if any).
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 relativeVelocity{0.0f};  // the other side's velocity relative to this side's
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    // The other body's transform, or the other collider's when it has no body.
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace tl
