#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class WaypointMover;
}

class OnTriggerFunctionalities;

// A road vehicle that heeds a crossing's gate: while the lamps blink it pulls up at the stop
// line before the barrier (unless it is already past it), and drives on once the gate has
// opened again.
class GateWaitingVehicle : public tl::Component {
public:
    tl::Ref<OnTriggerFunctionalities> _gate;
    tl::Ref<tl::WaypointMover> _mover;
    // Where the vehicle's middle stops, before the barrier.
    glm::vec3 stopPoint{0.0f};

    // Within this distance before the stop point the vehicle stops.
    static constexpr float kStopWindow = 2.0f;

    void Update() override;

    bool waiting() const { return waiting_; }

private:
    bool waiting_ = false;
    glm::vec3 stoppedAt_{0.0f};
};
