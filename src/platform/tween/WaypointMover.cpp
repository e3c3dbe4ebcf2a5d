/*
 * Update spends each frame's travel distance along the path, snapping to any point within reach
 * and calling Advance to report it and pick the next. StartMoving and StopMoving only switch that
 * stepping on and off, so the target index and direction survive a stop. ResetToStart clears both.
 */
#include "platform/tween/WaypointMover.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace tl {

std::size_t WaypointMover::pointCount() const { return waypoints.empty() ? points.size() : waypoints.size(); }

// A vanished node yields the object's own position, so the distance is zero and the point counts
// as reached at once.
glm::vec3 WaypointMover::PointAt(std::size_t i) const {
    if (!waypoints.empty()) {
        const GameObject* g = waypoints[i].get();
        // A node that has gone keeps the object where it is rather than sending it to the origin.
        return g ? g->transform().position() : transform()->position();
    }
    return points[i];
}

void WaypointMover::Start() {
    if (playOnStart) StartMoving();
}

void WaypointMover::StartMoving() {
    if (pointCount() == 0) {
        Log::Warning("WaypointMover on " + gameObject()->name + " has no path to follow");
        return;
    }
    if (index_ < 0 || static_cast<std::size_t>(index_) >= pointCount()) index_ = 0;
    moving_ = true;
}

void WaypointMover::StopMoving() { moving_ = false; }

void WaypointMover::ResetToStart() {
    moving_ = false;
    step_ = 1;
    index_ = 0;
    if (pointCount() == 0) return;
    transform()->SetPosition(PointAt(0));
    index_ = pointCount() > 1 ? 1 : 0;
}

void WaypointMover::Advance() {
    const int n = static_cast<int>(pointCount());
    const int reached = index_;
    if (onWaypointReached) onWaypointReached(reached);
    int next = index_ + step_;
    if (next >= n || next < 0) {
        switch (loop) {
            case LoopMode::Once:
                // Cleared before the callback, so a listener can start the mover again. The index
                // stays on the last point.
                moving_ = false;
                if (onPathComplete) onPathComplete();
                return;
            case LoopMode::Loop: next = 0; break;
            case LoopMode::PingPong:
                // With 3 points, passing index 2 flips the step to -1 and heads for 1, so the end
                // point isn't visited twice.
                step_ = -step_;
                next = n > 1 ? index_ + step_ : index_;
                break;
        }
    }
    index_ = next;
}

void WaypointMover::Update() {
    if (!moving_) return;
    const std::size_t n = pointCount();
    // Written as a negated comparison so that NaN is rejected too.
    if (n == 0 || !(speed > 0.0f) || !std::isfinite(speed)) return;
    float travel = speed * Time::deltaTime();
    // Leftover distance carries round corners, but a path whose points all coincide must not
    // spin here for ever.
    for (std::size_t guard = 0; travel > 0.0f && moving_ && guard < n + 1; ++guard) {
        if (static_cast<std::size_t>(index_) >= n) index_ = 0;
        const glm::vec3 at = transform()->position();
        const glm::vec3 target = PointAt(static_cast<std::size_t>(index_));
        const glm::vec3 toTarget = target - at;
        const float distance = glm::length(toTarget);
        if (orientToPath && distance > 1e-4f) transform()->LookAt(target);
        // Equality lands here as well, so the division below always has a distance above zero.
        if (distance <= travel) {
            transform()->SetPosition(target);
            travel -= distance;
            Advance();
        } else {
            transform()->SetPosition(at + toTarget * (travel / distance));
            travel = 0.0f;
        }
    }
}

}  // namespace tl
