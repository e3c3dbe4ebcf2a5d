#pragma once

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"

// A tutorial trigger zone: entering it stops the game once and shows the hint of its kind.
class InstructionTriggerScript : public tl::Component {
public:
    e_INSTRUCTION_TRIGGER mTriggerState = e_INSTRUCTION_TRIGGER::NoTrigger;
};
