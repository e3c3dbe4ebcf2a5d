#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;
class Mesh;

// Trees: a few shared shapes, so a whole wood draws in one call per shape.
class TreeModel {
public:
    // SnowPine: a pine with snow lying on its tiers; Cactus: a desert saguaro.
    enum class Kind { Pine, Broadleaf, SnowPine, Cactus };
    // The layer of small scenery, which the game's cameras draw only within 200 m.
    static constexpr int kLayer = 9;
    // `coarse`: the same tree with far fewer facets, for the distance.
    static std::shared_ptr<Mesh> Shape(Kind kind, bool coarse = false);
    // Within this distance (to the nearest point of a stretch of woods) the fine shape is drawn.
    static constexpr float kFineUntil = 60.0f;
    static GameObject* Place(Kind kind, glm::vec3 groundPosition, float scale, float heading, GameObject* parent);

    // Scatters trees over the land beside a line, keeping `clearance` metres free either side.
    static GameObject* Scatter(const std::vector<glm::vec3>& line, float zFrom, float zTo, float halfWidth, float clearance,
                               int count, unsigned seed, GameObject* parent = nullptr);
};

}  // namespace tl
