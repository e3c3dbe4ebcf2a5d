#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A crossing where a crowd walks over the line (endless track patterns).
struct CrowdCrossingInfo {
    // The horn-zone trigger, switched on again when the pattern is used again.
    tl::Ref<tl::GameObject> hornCollider;
};
