#pragma once

#include <array>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A road crossing's gate, closed when the train enters the crossing's trigger. The arms'
// movement arrives with the crossings; for now entering only disarms the gate, so that it
// closes once.
class OnTriggerFunctionalities : public tl::Component {
public:
    // The gate is armed while this is HornGateClose.
    eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::HornGateClose;
    // The two gate arms.
    std::array<tl::Ref<tl::GameObject>, 2> _ArrayOfGameObjects;

    void OnTriggered() {
        if (mTriggerState == eTRIGGER_STATE::HornGateClose) mTriggerState = eTRIGGER_STATE::None;
    }
};
