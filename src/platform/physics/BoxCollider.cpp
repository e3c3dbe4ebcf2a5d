/*
 * Builds a box collider's world shape from its local centre and size, and reports changes through
 * ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/gtx/quaternion.hpp>

namespace tl {

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

Shape BoxCollider::ShapeAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) const {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // The local centre is scaled, then rotated, then moved to the object's position.
    const glm::vec3 c = position + rotation * (scale * center_);
    return Shape::Box(c, axes, glm::abs(scale * size_) * 0.5f);
}

}  // namespace tl
