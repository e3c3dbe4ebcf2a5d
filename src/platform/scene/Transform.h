#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// Position, rotation and scale of an object, local to its parent. World values are
// derived through the parent chain. Rotations are quaternions; Euler angles are degrees,
// applied in the order Z, X, Y (roll, then pitch, then yaw), as level files give them.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy. Sibling order matters: it is the drawing and hit-testing order of interfaces.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // The first descendant with this name, depth first.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Change stamps: every change of a transform's local values or parent stamps it with the
    // next number of one count shared by all transforms. Whoever keeps something worked out
    // from world values (a collider's world shape) notes Stamp() when it reads them, and asks
    // ChangedSince(that) before reading them again: false means the world values are exactly
    // what they were, to the last bit.
    static std::uint64_t Stamp() { return stamps_; }
    // The stamp of this transform's own last change (its parents' changes not included).
    std::uint64_t ownStamp() const { return changed_; }
    bool ChangedSince(std::uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_) {
            if (t->changed_ > stamp) return true;
        }
        return false;
    }

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);
    void Touch() { changed_ = ++stamps_; }

    static inline std::uint64_t stamps_ = 0;
    GameObject* owner_;
    std::uint64_t changed_ = 0;
    // The world position and rotation as last worked out, and the stamp then: while nothing
    // above has changed since, they are exactly what working them out again would give.
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t positionAt_ = 0, rotationAt_ = 0;
    mutable bool positionKnown_ = false, rotationKnown_ = false;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Euler angles in degrees (Z, then X, then Y) to a rotation, and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace tl
