#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// The tutorial's hint panel: it draws the current tutorial step (GlobalVariables::mInsState).
// The drawing arrives with the tutorial; the level controller already tells it when the step
// changes.
class InstructionHandler : public tl::Component {
public:
    // The panel of the level, set when it is created.
    static inline tl::Ref<InstructionHandler> Instance;

    void Awake() override { Instance = this; }
    // Draws the current step.
    void ChangeInstructionState() {}
};
