#pragma once

#include <vector>

#include "core/CharacterInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Collider;
}

// One station of a career level, in the order the train reaches it.
struct StationCharacterInfo {
    // Passengers waiting here; they walk to the train once it has stopped.
    std::vector<CharacterInfo> _characterInStation;
    // The station-stop trigger volume; switched off after the train leaves.
    tl::Ref<tl::Collider> _StationTrigger;
    // The stop marker; deactivated after the train leaves.
    tl::Ref<tl::GameObject> _StationStopPoint;
    // The barrier that keeps the train from passing before it has stopped; deactivated
    // after the train leaves.
    tl::Ref<tl::GameObject> _StationRoadBlocker;
};
