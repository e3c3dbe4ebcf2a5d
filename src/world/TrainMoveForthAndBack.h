#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Transform;
}

// A scenery train that shuttles along its waypoints every physics step: it drives forward
// along its own heading, and when it comes within a metre of the waypoint it is heading for
// it is put exactly on it and heads for the next. After the last one it starts again from the
// first when `loop` is set, and stays put otherwise. It keeps its own height throughout.
class TrainMoveForthAndBack : public tl::Component {
public:
    std::vector<tl::Ref<tl::GameObject>> waypoint;
    float speed = 5.0f;
    int currentWaypoint = 0;
    bool loop = true;
    tl::Transform* _myTransform = nullptr;
    // Below 15 the shuttle turns to face each waypoint; the scene sets it.
    float playerDistance = 0.0f;

    static constexpr float kArrivalDistance = 1.0f;
    static constexpr float kTurnWithin = 15.0f;

    void Start() override;
    void FixedUpdate() override;
};
