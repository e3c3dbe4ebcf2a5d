#pragma once

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tl {

class Graphic;
class ToggleGroup;

// A check box: a click flips isOn. The check mark `graphic` is enabled exactly while on.
// In a group, switching one on switches the others off.
class Toggle : public Selectable {
public:
    ~Toggle() override;

    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ForceOff();
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace tl
