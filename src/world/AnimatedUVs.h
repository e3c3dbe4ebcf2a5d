#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

// Scrolls the texture of its renderer's first material along a direction, after every update
// of the frame, while the renderer is switched on.
class AnimatedUVs : public tl::Component {
public:
    glm::vec2 uvAnimationDirection{1.0f, 0.0f};
    float uvSpeed = 1.0f;
    glm::vec2 uvOffset{0.0f};

    void LateUpdate() override;
};
