/*
 * Maps a value between two limits to a position along one axis of a rectangle, and back. Presses
 * and drags become a fraction of the drag area in UpdateDrag, then a value, and end in Set, as the
 * public setters do. Set clamps, stores, lays out the fill and handle, and only then notifies, so
 * listeners see the finished state.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace tl {

void Slider::Awake() {
    Selectable::Awake();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse, and std::clamp needs them in order. With a minimum of 10
    // and a maximum of 0, values are held to 0..10.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // A NaN would pass through the clamp and, being unequal to everything, be stored as a change.
    if (!std::isfinite(v)) {
        Log::Warning("Slider " + gameObject()->name + " refused a value that is not a number");
        return;
    }
    const float clamped = ClampValue(v);
    if (clamped == value_) {
        // The value can stay while its place moves. At 5 in 0..10 the fraction is 0.5; lowering
        // the minimum to -10 makes it 0.75, so the rectangles need a new layout even though no
        // event fires.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero; such a slider sits at its start.
    if (std::abs(maxValue_ - minValue_) < 1e-12f) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    n = std::clamp(n, 0.0f, 1.0f);
    // This blend also works for reversed limits: 0.25 between 10 and 0 gives 7.5. Whole-number
    // rounding happens later, in ClampValue.
    SetValue(minValue_ * (1.0f - n) + maxValue_ * n);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // A value now outside the limits is pulled in and reported: 5 becomes 8 when the minimum rises
    // to 8.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin();
        glm::vec2 hi = fill->anchorMax();
        if (reversed()) {
            // The fill grows from the far end: at n = 0.25 it spans 0.75 to 1. Only the slide axis
            // is written; the anchors across it keep what the layout gave them.
            lo[a] = 1.0f - n;
            hi[a] = 1.0f;
        } else {
            lo[a] = 0.0f;
            hi[a] = n;
        }
        if (lo != fill->anchorMin() || hi != fill->anchorMax()) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin();
        glm::vec2 hi = handle->anchorMax();
        // Both anchors meet at one point, so the handle moves along the axis without being
        // stretched by it.
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::dragArea() const {
    if (RectTransform* h = handleRect.get()) {
        if (RectTransform* p = RectTransform::Of(h->gameObject()->parent())) return p;
    }
    if (RectTransform* f = fillRect.get()) {
        if (RectTransform* p = RectTransform::Of(f->gameObject()->parent())) return p;
    }
    return RectTransform::Of(gameObject());
}

glm::vec2 Slider::ScreenPointForValue(float v) const {
    RectTransform* area = dragArea();
    if (!area) return {0.0f, 0.0f};
    float n = 0.0f;
    // Goes through ClampValue so the point matches a value the slider can hold, then mirrors
    // UpdateDrag for a finger with no grab offset.
    if (std::abs(maxValue_ - minValue_) >= 1e-12f) n = std::clamp((ClampValue(v) - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    const Rect r = area->rect();
    glm::vec2 local = r.center();
    local[axis()] = r.min()[axis()] + n * r.size()[axis()];
    return area->LocalToScreen(local);
}

void Slider::UpdateDrag(glm::vec2 screenPoint) {
    RectTransform* area = dragArea();
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    // An area with no length gives nothing to divide by, so the value stays as it is.
    if (!(r.size()[a] > 0.0f)) return;
    const glm::vec2 local = area->ScreenToLocal(screenPoint) - r.min();
    // On an area 140 long, a finger 80 from its start with a grab offset of 10 gives 70 / 140 =
    // 0.5.
    float n = std::clamp((local - offset_)[a] / r.size()[a], 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (event.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    dragging_ = true;
    // Cleared on each press so that an earlier grab's offset does not shift a press beside the
    // handle.
    offset_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect.get();
    if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(event.position)) {
        // Grabbing the handle keeps the finger's offset from its centre: no jump.
        offset_ = handle->ScreenToLocal(event.position);
    } else {
        UpdateDrag(event.position);
    }
}

void Slider::OnDrag(const PointerEventData& event) {
    if (!dragging_ || event.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(event.position);
}

void Slider::OnPointerUp(const PointerEventData& event) {
    Selectable::OnPointerUp(event);
    if (event.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
    onPointerUp.Invoke();
}

}  // namespace tl
