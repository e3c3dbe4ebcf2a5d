/*
 * Holds the registered toggles in order, without owning them, and switches them off through
 * ForceOff when another comes on or on request.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace tl {

void ToggleGroup::Register(Toggle* t) {
    // Toggle registers from both SetGroup and Awake, so repeats must be ignored.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Loops over a copy because ForceOff runs listeners, which may move toggles in or out of the
    // group and change toggles_ midway.
    const std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others) {
        if (t != on) t->ForceOff();
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    // This clears the group even when allowSwitchOff is false.
    const std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all) t->ForceOff();
}

}  // namespace tl
