#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// The land around a line: level beside the track, rolling further out, rising into hills at
// the edges so the far side of the world is never seen. Colours vary in soft patches.
class TerrainModel {
public:
    struct Look {
        glm::vec3 grass;
        glm::vec3 grassDark;
        glm::vec3 grassDry;
        glm::vec3 shoulder;    // the worn strip beside the ballast
        float hillHeight = 7.0f;
        float edgeHeight = 30.0f;
        std::uint32_t seed = 1;
    };
    static Look Plains();

    // The land from `zFrom` to `zTo`, `halfWidth` metres either side of the line, in pieces of
    // about 96 m. `line` gives the track's centre (as for TrackModel).
    static GameObject* Build(const std::vector<glm::vec3>& line, float zFrom, float zTo, float halfWidth, const Look& look,
                             const std::string& name = "Terrain", GameObject* parent = nullptr);
    // The height of the land at a point (for placing scenery on it).
    static float HeightAt(const std::vector<glm::vec3>& line, float x, float z, const Look& look);
    // The distance across from the line at a given z (negative to its left).
    static float Across(const std::vector<glm::vec3>& line, float x, float z);
};

}  // namespace tl
