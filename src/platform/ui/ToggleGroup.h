#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace tl {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, clicking the one that is on
// leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t);

    std::vector<Toggle*> toggles_;
};

}  // namespace tl
