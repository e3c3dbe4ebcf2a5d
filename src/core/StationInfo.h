#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Collider;
}

// The station of an endless track pattern; the parts mean what they mean at a career
// station (StationCharacterInfo).
struct StationInfo {
    tl::Ref<tl::Collider> _StationTrigger;
    tl::Ref<tl::GameObject> _StationStopPoint;
    tl::Ref<tl::GameObject> _StationRoadBlocker;
};
