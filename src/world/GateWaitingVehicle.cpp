#include "world/GateWaitingVehicle.h"

#include <glm/geometric.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/WaypointMover.h"
#include "world/OnTriggerFunctionalities.h"

void GateWaitingVehicle::Update() {
    const OnTriggerFunctionalities* gate = _gate.get();
    tl::WaypointMover* mover = _mover.get();
    if (!gate || !mover) return;
    if (waiting_) {
        // Put back at the start of its road (a piece of line used again): it waits for its
        // start zone, not for the gate.
        if (glm::length(transform()->position() - stoppedAt_) > 0.5f) {
            waiting_ = false;
            return;
        }
        if (!gate->warning()) {
            waiting_ = false;
            mover->StartMoving();
        }
        return;
    }
    if (!gate->warning() || !mover->isMoving()) return;
    // Ahead of the vehicle and near: stop there. Already past it: carry on over.
    const float ahead = glm::dot(stopPoint - transform()->position(), transform()->forward());
    if (ahead >= -0.01f && ahead <= kStopWindow) {
        mover->StopMoving();
        waiting_ = true;
        stoppedAt_ = transform()->position();
    }
}
