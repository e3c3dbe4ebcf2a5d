#include "widgets/ButtonAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void ButtonAnimation::OnPointerDown(const tl::PointerEventData&) { _pressed = true; }

void ButtonAnimation::OnPointerUp(const tl::PointerEventData&) { _pressed = false; }

void ButtonAnimation::Update() {
    // The depth scale is left alone: flattening it would make the button impossible to hit.
    const float z = transform()->localScale().z;
    if (_pressed && !mb_btnDown) {
        mb_btnDown = true;
        tl::Tween::Scale(gameObject(), glm::vec3(0.9f, 0.9f, z), 0.0f).setIgnoreTimeScale(true);
    } else if (!_pressed && mb_btnDown) {
        mb_btnDown = false;
        tl::Tween::Scale(gameObject(), glm::vec3(Scalval.x, Scalval.y, z), 0.0f).setIgnoreTimeScale(true);
    }
}
