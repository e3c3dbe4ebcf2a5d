#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Transform;
}

// A computer-driven train on a fixed path. While it runs it heads for one waypoint after the
// other in straight lines, at most mf_Speed world units a second, and stops for good at the
// last one. It moves only while mb_IsStart is set and the game is being played: a pause, a
// station stop or a failed level freeze it where it is.
class AIWayPointMovement : public tl::Component {
public:
    // The train moves only while this is set.
    bool mb_IsStart = false;
    // Turn to face the waypoint being approached.
    bool mb_IsOrientToPath = true;
    // The path, in order.
    std::vector<tl::Ref<tl::GameObject>> _WayPoints;
    // World units a second.
    float mf_Speed = 2.0f;
    // A waypoint this near counts as reached.
    float _fWayPointRadius = 1.0f;
    // The waypoint being approached.
    int waypointID = 0;
    tl::Transform* _transform = nullptr;

    void Start() override;
    void Update() override;

    // Back to waypoint 0, waiting: the continue after the player hit this train, and a
    // recycled endless piece.
    void OnRequestToSetInitialPosition();

    // At its last waypoint, where it stays.
    bool atLastWaypoint() const;
};
