#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Color.h"

namespace tl {

class Graphic;
class RectTransform;

// Colours a control's target graphic takes in each state (multiplied into its colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
};

// The base of controls a finger can operate: buttons, sliders, toggles, drop-downs.
// A control that is not interactable ignores the pointer (other components on its object
// still receive the pointer callbacks). Pointer events that land on a control, or on any of
// its children, stop at the control: objects above it in the hierarchy do not get them.
class Selectable : public Component {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by state; defaults to the graphic on this object.
    Ref<Graphic> targetGraphic;

    // Interactable, enabled and active.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_ > 0; }
    RectTransform* rectTransform() const;
    // Whether dragging starts only after the pointer moved a few pixels (buttons) or at once
    // (sliders).
    virtual bool UsesDragThreshold() const { return true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void ApplyTint();

private:
    int pointerInside_ = 0;
    int pointerDown_ = 0;
};

}  // namespace tl
