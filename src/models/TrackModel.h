#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;
class MeshJobs;

// Rails, sleepers and ballast along a line. The line's points lie on the ground under the
// track's centre (metres, laid mostly along +Z); the rail tops are kRailTopHeight above them.
// The track is cut into pieces of about kPieceLength so that far pieces are culled.
class TrackModel {
public:
    static constexpr float kGauge = 1.435f;          // between the inner faces of the rail heads
    static constexpr float kRailTopHeight = 0.63f;   // above the line's points
    static constexpr float kRailCentre = 0.7525f;    // half the distance between the rails' centres
    static constexpr float kSleeperSpacing = 0.65f;
    static constexpr float kPieceLength = 48.0f;
    static constexpr float kBallastTopWidth = 3.0f;
    // The layer of the rails: drawn by the game's cameras only within 200 m.
    static constexpr int kDetailLayer = 8;

    // Builds the track as children of a new object named `name` (under `parent` when given).
    // Its renderers are static, ready for StaticBatching::Combine.
    // With `jobs`, the pieces are laid by a job and their meshes given to their renderers when
    // the jobs are waited for.
    static GameObject* Build(const std::vector<glm::vec3>& line, const std::string& name = "Track", GameObject* parent = nullptr,
                             MeshJobs* jobs = nullptr);
    // Points every `step` metres from `from` to `to`.
    static std::vector<glm::vec3> StraightLine(glm::vec3 from, glm::vec3 to, float step = 4.0f);
};

}  // namespace tl
