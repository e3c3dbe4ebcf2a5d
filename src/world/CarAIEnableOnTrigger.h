#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/WaypointMover.h"

// On a start zone: starts its road vehicles along their paths, in order.
class CarAIEnableOnTrigger : public tl::Component {
public:
    std::vector<tl::Ref<tl::WaypointMover>> _CarsAIScript;

    void OnTriggerToEnableAIMovement();
};
