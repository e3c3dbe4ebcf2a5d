#pragma once

#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/RaycastHit.h"

namespace tl {

class Collider;

// Settings and queries of the physics world.
class Physics {
public:
    // Only bodies with useGravity feel it.
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Whether queries see trigger colliders unless told otherwise.
    static inline bool queriesHitTriggers = true;

    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray meets within maxDistance, on a layer in layerMask.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // Every collider overlapping the ball or box, in the order they were switched on.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = kAllLayers);
    // Re-reads every collider's transform now (after moving static colliders by hand).
    static void SyncTransforms();
    // Runs one physics step of `step` seconds at once, outside the frame loop.
    static void Simulate(float step);
};

}  // namespace tl
