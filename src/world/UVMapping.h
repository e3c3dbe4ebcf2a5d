#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace tl {
class Material;
}

// Scrolls a material's texture (water, a conveyor) at its own speed across and down.
class UVMapping : public tl::Component {
public:
    // The material to scroll; its renderer's own when none is given.
    std::shared_ptr<tl::Material> _Material;
    bool mb_IsXMovement = false;
    bool mb_IsYMovement = false;
    float mf_XSpeed = 0.0f;
    float mf_YSpeed = 0.0f;
    // The offset as it is now.
    glm::vec2 Val{0.0f};

    void Start() override;
    void Update() override;
};
