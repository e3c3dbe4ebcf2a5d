#pragma once

#include <string>

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// Sits on the train's parts. The engine's handler (IsEngine) hears the zones along the line;
// for now it carries the station-stop state the motion model reads, and the zone dispatch
// and obstacle contact arrive with the track-world work.
class TrainCollisionHandler : public tl::Component {
public:
    // The handler that started last.
    static inline tl::Ref<TrainCollisionHandler> mee;

    bool IsEngine = false;
    // The engine is inside a station-stop zone.
    bool mb_IsStationTriggered = false;
    // The station-stop zone the engine is in.
    tl::Ref<tl::Collider> _cCollider;
    // Tag of things the train crashes into.
    std::string _sObstacleTag = "Obstacle";

    // Switches the station-stop zone off, so that it cannot fire again.
    void DisableCollider();
};
