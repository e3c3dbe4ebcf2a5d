#include "widgets/UIButtonClickAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void UIButtonClickAnimation::ChooseBase() {
    mv_ButtonOnClickDefault = glm::vec3(1.0f);
    mv_ButtonOnClick = glm::vec3(1.2f);
    const std::string& n = gameObject()->name;
    mv_ButtonScale = (n == "Halt" || n == "Reverse" || n == "Horn") ? mv_ButtonOnClick : mv_ButtonOnClickDefault;
    chosen_ = true;
}

void UIButtonClickAnimation::Start() { ChooseBase(); }

void UIButtonClickAnimation::OnPointerDown(const tl::PointerEventData&) {
    // A press in the very frame the button appears comes before its first tick.
    if (!chosen_) ChooseBase();
    // A quick second tap must not be undone by the settling of the first.
    settle_.cancel();
    transform()->SetLocalScale(mv_ButtonScale + glm::vec3(0.2f));
}

void UIButtonClickAnimation::OnPointerUp(const tl::PointerEventData&) {
    if (!chosen_) ChooseBase();
    settle_ = tl::Tween::Scale(gameObject(), mv_ButtonScale, 0.25f).setEase(tl::Ease::OutBack);
}
