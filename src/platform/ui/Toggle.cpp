/*
 * An on/off control whose state changes go through Set, or through ForceOff when its group turns
 * it off. Set stores the state and updates the check mark, then lets the group switch the others
 * off, and fires its own event last. The group keeps plain pointers, so a toggle must unregister
 * before it goes away.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ToggleGroup.h"

namespace tl {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* g = group_.get()) {
        g->Register(this);
        // A toggle that wakes up on switches off the others already registered, so of several the
        // last to wake stays on.
        if (isOn_) g->NotifyToggleOn(this);
    }
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
    // With the reference cleared, the destructor does not unregister a second time.
    group_.reset();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // In a group that must keep one on, the one that is on stays on.
    if (!on && g && !g->allowSwitchOff) return;
    isOn_ = on;
    UpdateGraphic();
    // isOn_ is already set, so the others' listeners see this toggle on. Their events fire even
    // when notify is false, which silences only this toggle.
    if (on && g) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(isOn_);
}

// Skips the allowSwitchOff check in Set, which would otherwise refuse to turn off the toggle being
// replaced.
void Toggle::ForceOff() {
    if (!isOn_) return;
    isOn_ = false;
    UpdateGraphic();
    onValueChanged.Invoke(false);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& event) {
    if (event.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace tl
