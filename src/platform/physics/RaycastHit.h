#pragma once

#include <glm/vec3.hpp>

namespace tl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The nearest thing a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace tl
