/*
 * Moves an object along its waypoints, one straight step a frame, with waypointID as the shared
 * cursor that Update advances and atLastWaypoint reads. Resetting the position also clears
 * mb_IsStart, so it has to be set again before the train moves.
 */
#include "world/AIWayPointMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/GlobalVariables.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace {

// An index out of range and a waypoint that has gone both give null, so callers need a single
// test.
const tl::GameObject* WaypointAt(const std::vector<tl::Ref<tl::GameObject>>& path, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= path.size()) return nullptr;
    return path[static_cast<std::size_t>(index)].get();
}

}  // namespace

void AIWayPointMovement::Start() {
    waypointID = 0;
    _transform = transform();
}

bool AIWayPointMovement::atLastWaypoint() const {
    if (_WayPoints.empty()) return true;
    if (waypointID + 1 < static_cast<int>(_WayPoints.size())) return false;
    const tl::GameObject* last = WaypointAt(_WayPoints, waypointID);
    // A last waypoint that has gone counts as reached. The tolerance can be far tighter than
    // _fWayPointRadius because Update goes on to the last waypoint's exact position.
    return !last || glm::length(last->transform().position() - transform()->position()) <= 1e-4f;
}

void AIWayPointMovement::Update() {
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !mb_IsStart || _WayPoints.empty()) return;
    tl::Transform* self = _transform ? _transform : transform();
    const int last = static_cast<int>(_WayPoints.size()) - 1;
    // waypointID and the path are public and may have changed since the last frame.
    waypointID = std::clamp(waypointID, 0, last);
    const tl::GameObject* target = WaypointAt(_WayPoints, waypointID);
    // A waypoint that has gone holds the train where it is.
    if (!target) return;
    glm::vec3 at = self->position();
    // At most one waypoint is passed per frame, and the last is never passed.
    if (glm::length(target->transform().position() - at) <= _fWayPointRadius && waypointID < last) {
        ++waypointID;
        target = WaypointAt(_WayPoints, waypointID);
        if (!target) return;
    }
    const glm::vec3 goal = target->transform().position();
    const glm::vec3 toGoal = goal - at;
    const float distance = glm::length(toGoal);
    // A negative speed counts as 0. At speed 2 a 0.02 s frame gives a step of 0.04; with 0.03 left
    // the train lands on the goal. A distance of 0 takes that branch too, so it is never a
    // divisor.
    const float step = std::max(0.0f, mf_Speed) * tl::Time::deltaTime();
    // A straight step that never overshoots.
    at = distance <= step ? goal : at + toGoal * (step / distance);
    self->SetPosition(at);
    // On the goal itself there is no direction to face, so the last heading stays.
    if (mb_IsOrientToPath && glm::length(goal - at) > 1e-3f) self->LookAt(goal);
}

void AIWayPointMovement::OnRequestToSetInitialPosition() {
    waypointID = 0;
    mb_IsStart = false;
    if (const tl::GameObject* first = WaypointAt(_WayPoints, 0)) {
        transform()->SetPosition(first->transform().position());
        transform()->SetRotation(first->transform().rotation());
    }
}
