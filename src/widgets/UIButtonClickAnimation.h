#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

// A press effect: the button grows by 0.2 the moment a finger touches it and settles back to
// its base scale with a slight overshoot when the finger lifts. The driving controls "Halt",
// "Reverse" and "Horn" rest at 1.2, every other button at 1.
class UIButtonClickAnimation : public tl::Component {
public:
    glm::vec3 mv_ButtonOnClickDefault{1.0f, 1.0f, 1.0f};
    glm::vec3 mv_ButtonOnClick{1.2f, 1.2f, 1.2f};
    glm::vec3 mv_ButtonScale{0.0f};

    void Start() override;
    void OnPointerDown(const tl::PointerEventData& event) override;
    void OnPointerUp(const tl::PointerEventData& event) override;

private:
    void ChooseBase();
    bool chosen_ = false;
    tl::TweenHandle settle_;
};
