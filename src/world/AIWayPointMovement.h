#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A computer-driven train on a fixed path. It moves only while mb_IsStart is set; the
// movement along the waypoints arrives with the traffic.
class AIWayPointMovement : public tl::Component {
public:
    bool mb_IsStart = false;
    // The path, in order.
    std::vector<tl::Ref<tl::GameObject>> _WayPoints;
    int waypointID = 0;

    // Back to waypoint 0, waiting.
    void OnRequestToSetInitialPosition() {
        waypointID = 0;
        mb_IsStart = false;
        if (!_WayPoints.empty() && _WayPoints.front()) {
            transform()->SetPosition(_WayPoints.front()->transform().position());
            transform()->SetRotation(_WayPoints.front()->transform().rotation());
        }
    }
};
