#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class TrackChangeHandler;

// A track switch of a career level (or of an endless track pattern), in driving order.
struct TrackInfo {
    // The junction's switch component.
    tl::Ref<TrackChangeHandler> trackChanger;
    // Switched on again when an endless track pattern is used again.
    tl::Ref<tl::GameObject> startCollider;
};
