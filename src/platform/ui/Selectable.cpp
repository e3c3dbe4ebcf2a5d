/*
 * Counts the pointers over and pressing a control and turns those counts into a tint on its target
 * graphic. The pointer callbacks change the counts and retint at once; waking, enabling, disabling
 * and each late update retint from the same state.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace tl {

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(gameObject()); }

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    // A control switched off forgets the fingers on it; it starts fresh when it comes back.
    pointerInside_ = 0;
    pointerDown_ = 0;
    ApplyTint();
}

// interactable, colors and transition are plain public fields, so this is where a change to them
// reaches the graphic.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::None) {
        g->tint = Color::white();
        return;
    }
    // The first match wins: disabled, then pressed, then highlighted, else normal.
    Color c = colors.normalColor;
    if (!IsInteractable()) {
        c = colors.disabledColor;
    } else if (isPointerDown()) {
        c = colors.pressedColor;
    } else if (isPointerInside()) {
        c = colors.highlightedColor;
    }
    g->tint = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (event.button != PointerEventData::InputButton::Left) return;
    ++pointerDown_;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& event) {
    if (event.button != PointerEventData::InputButton::Left) return;
    // OnDisable may have cleared the count while a finger was still down. Without the floor its
    // release would give -1, and the next press would only reach 0 and not show as pressed.
    pointerDown_ = std::max(0, pointerDown_ - 1);
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++pointerInside_;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = std::max(0, pointerInside_ - 1);
    ApplyTint();
}

}  // namespace tl
