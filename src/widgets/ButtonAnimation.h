#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

// A press effect: the button shrinks to 0.9 while a finger holds it and returns to `Scalval`
// when released, at once and whatever the time scale (it works on a paused game).
class ButtonAnimation : public tl::Component {
public:
    bool _pressed = false;
    bool mb_btnDown = false;
    glm::vec3 Scalval{1.0f, 1.0f, 1.0f};

    void Update() override;
    void OnPointerDown(const tl::PointerEventData& event) override;
    void OnPointerUp(const tl::PointerEventData& event) override;
};
