#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/EnumNames.h"
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tl {

class RectTransform;

// A value between a minimum and a maximum set by dragging a handle. The fill and handle
// rectangles (children, usually) are laid out from the value, so the renderer only draws
// images. Pressing anywhere on the slider jumps the value there; pressing on the handle
// keeps the finger's offset, so a grab does not move the value. onValueChanged fires for
// every change, onPointerUp when the finger lifts (sliders that spring back listen to it).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    UiEvent<> onPointerUp;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    void SetDirection(Direction d);

    // The rectangle the value is measured along: the handle's parent, else the fill's
    // parent, else the slider itself.
    RectTransform* dragArea() const;
    // Where on the screen a finger would put the handle's centre for this value.
    glm::vec2 ScreenPointForValue(float v) const;

    bool UsesDragThreshold() const override { return false; }
    void Awake() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(glm::vec2 screenPoint);
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    int axis() const { return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    glm::vec2 offset_{0.0f};
    bool dragging_ = false;
};

}  // namespace tl

TL_ENUM_NAMES(tl::Slider::Direction, {tl::Slider::Direction::LeftToRight, "LeftToRight"},
              {tl::Slider::Direction::RightToLeft, "RightToLeft"}, {tl::Slider::Direction::BottomToTop, "BottomToTop"},
              {tl::Slider::Direction::TopToBottom, "TopToBottom"})
