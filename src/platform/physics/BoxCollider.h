#pragma once

#include "platform/physics/Collider.h"

namespace tl {

// A box, `size` across, centred at `center` in its object's local frame.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    const glm::vec3& size() const { return size_; }
    void SetCenter(const glm::vec3& c);
    void SetSize(const glm::vec3& s);

    Shape ShapeAt(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace tl
