#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Object.h"

namespace tl {

// Moves its object along its own path at its own speed once started, until stopped.
// The path is `waypoints` (scene objects, read live, so a moving node drags the path along)
// or, when that list is empty, the world positions in `points`. The object travels in
// straight lines from point to point at `speed` world units per second of game time, never
// overshooting a point, and carries leftover distance round corners so the speed stays even.
class WaypointMover : public Component {
public:
    enum class LoopMode { Once, Loop, PingPong };

    std::vector<Ref<GameObject>> waypoints;
    std::vector<glm::vec3> points;
    float speed = 5.0f;
    LoopMode loop = LoopMode::Once;
    bool orientToPath = true;
    // Start at the first tick without being asked.
    bool playOnStart = false;
    // Called with the index of every point reached, and once when a Once path ends.
    std::function<void(int)> onWaypointReached;
    std::function<void()> onPathComplete;

    // Sets off (or resumes) toward the current point.
    void StartMoving();
    // Stops where it is; StartMoving resumes.
    void StopMoving();
    bool isMoving() const { return moving_; }
    // The index of the point being approached.
    int currentIndex() const { return index_; }
    // Puts the object on the first point, stopped, heading for the second.
    void ResetToStart();
    std::size_t pointCount() const;
    glm::vec3 PointAt(std::size_t i) const;

    void Start() override;
    void Update() override;

private:
    void Advance();

    bool moving_ = false;
    int index_ = 0;
    int step_ = 1;
};

}  // namespace tl

TL_ENUM_NAMES(tl::WaypointMover::LoopMode, {tl::WaypointMover::LoopMode::Once, "Once"},
              {tl::WaypointMover::LoopMode::Loop, "Loop"}, {tl::WaypointMover::LoopMode::PingPong, "PingPong"})
