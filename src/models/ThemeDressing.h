#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "models/ThemeStyle.h"

namespace tl {

struct LevelFile;
class GameObject;
class LineGeometry;
class MeshJobs;

// Dresses a level's land in its theme: woods, rocks, cacti, town buildings, the sea, a river
// with its bridge, street lamps. Everything keeps clear of the line and of what the level
// places (stations, junction routes, roads, the other trains' paths, tunnels, scenery and
// camera points), and stands on the land. Copies of a shape are merged per stretch of line
// into one mesh per material, so a whole wood draws in a few calls.
class ThemeDressing {
public:
    // Fixes what the land must know before it is built: the sea's side (the side where the
    // level places least), the river's crossing (a clear stretch near the middle of the line).
    // Answers where the river crosses, if it does.
    static std::optional<float> Prepare(ThemeStyle& style, const LevelFile& level, const LineGeometry& line);

    // `landLine` and the style's land give the ground's height. With `jobs`, the merged meshes
    // are filled by its jobs (from the shapes' shared meshes, which must not change meanwhile).
    static void Build(const ThemeStyle& style, const LevelFile& level, const LineGeometry& line, const std::vector<glm::vec3>& landLine,
                      std::optional<float> riverAt, GameObject* owner, MeshJobs* jobs = nullptr);

    // The water's surface height (the sea, a river) for land built on `landLine`.
    static float WaterLevel(const std::vector<glm::vec3>& landLine);
};

}  // namespace tl
