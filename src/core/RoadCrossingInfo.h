#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class OnTriggerFunctionalities;

// A road crossing with gates (endless track patterns).
struct RoadCrossingInfo {
    // The horn-zone trigger, switched on again when the pattern is used again.
    tl::Ref<tl::GameObject> hornCollider;
    // The crossing's gate, reset when the pattern is used again.
    tl::Ref<OnTriggerFunctionalities> onTrigger;
};
