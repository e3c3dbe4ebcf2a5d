/*
 * Each physics step does exactly one thing: wrap the index, skip a missing waypoint, snap onto a
 * reached one, or drive forward.
 */
#include "world/TrainMoveForthAndBack.h"

#include <glm/geometric.hpp>

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void TrainMoveForthAndBack::Start() { _myTransform = transform(); }

void TrainMoveForthAndBack::FixedUpdate() {
    tl::Transform* self = _myTransform ? _myTransform : transform();
    if (currentWaypoint < 0) currentWaypoint = 0;
    if (static_cast<std::size_t>(currentWaypoint) >= waypoint.size()) {
        if (loop) currentWaypoint = 0;
        return;
    }
    const tl::GameObject* next = waypoint[static_cast<std::size_t>(currentWaypoint)].get();
    if (!next) {
        // A waypoint that has gone is skipped.
        ++currentWaypoint;
        return;
    }
    const glm::vec3 at = self->position();
    glm::vec3 target = next->transform().position();
    // With the target at the train's own height, the arrival test measures horizontal distance
    // only and snapping or turning cannot tilt or lift the train.
    target.y = at.y;
    if (glm::length(target - at) < kArrivalDistance) {
        self->SetPosition(target);
        ++currentWaypoint;
        return;
    }
    if (playerDistance < kTurnWithin) self->LookAt(target);
    self->SetPosition(at + self->forward() * (speed * tl::Time::deltaTime()));
}
