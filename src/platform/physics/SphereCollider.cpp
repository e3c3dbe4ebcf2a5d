/*
 * Turns a local centre and radius into a world sphere; both setters call ShapeChanged after
 * storing the new value.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace tl {

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    ShapeChanged();
}

Shape SphereCollider::ShapeAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) const {
    // Scale (1, -2, 3) turns a radius of 0.5 into 1.5.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return Shape::Sphere(position + rotation * (scale * center_), radius_ * s);
}

}  // namespace tl
