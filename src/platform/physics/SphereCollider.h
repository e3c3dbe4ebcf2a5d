#pragma once

#include "platform/physics/Collider.h"

namespace tl {

// A ball of `radius` around `center` in its object's local frame; the largest axis of the
// object's scale scales the radius.
class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const glm::vec3& c);
    void SetRadius(float r);

    Shape ShapeAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace tl
