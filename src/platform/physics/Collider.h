#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"
#include "platform/scene/Component.h"

namespace tl {

class RailVehicle;
class Rigidbody;

// A volume in the world: solid (it blocks and reports collisions) or a trigger (it reports
// enter, stay and exit and blocks nothing). Switching a collider off removes it at once and
// sends no exit; switching it on again while something overlaps sends a new enter.
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it (its
// attachedRigidbody). A collider without one is static: the world keeps it in its broad
// phase and re-reads its transform only now and then, so code that moves a static collider
// should call SyncTransform() (or Physics::SyncTransforms()) for the move to count at once.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as it stands now.
    Bounds bounds() const;
    // World-space shape as it stands now.
    Shape WorldShape() const;
    // The shape this collider would have with its object at the given world pose.
    virtual Shape ShapeAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) const = 0;

    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance) const;

    // Moves whenever any collider's own size or centre changes: a shape worked out for a given
    // pose stays exact while this count stands.
    static std::uint64_t ShapesVersion() { return shapesVersion_; }

    // Tells the world that this collider (or an object above it) moved or changed.
    void SyncTransform();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived shapes call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int slot_ = -1;
    static inline std::uint64_t shapesVersion_ = 0;
};

}  // namespace tl
