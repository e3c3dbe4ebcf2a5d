#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// On a start zone: starts its walking figures along their paths, in order.
class CharAIEnableOnTrigger : public tl::Component {
public:
    std::vector<tl::Ref<tl::GameObject>> _CharsAIScript;

    void OnTriggerToEnableAICharsMovement();
};
