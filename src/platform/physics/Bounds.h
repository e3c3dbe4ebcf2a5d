/*
 * Provides the box that the grid and the physics world use to rule out distant shapes cheaply. Its
 * tests include the faces, and nothing here checks that min is below max.
 */
#pragma once

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace tl {

// An axis-aligned box in world space, kept as its two corners.
struct Bounds {
    // The default is a single point at the origin, so growing a default box also takes in the
    // origin.
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // Extents are half sizes: centre 1 and extent 2 on an axis give -1 to 3.
    static Bounds FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
        return Bounds{center - extents, center + extents};
    }

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }

    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Grows every side by `amount`.
    Bounds Expanded(float amount) const { return Bounds{min - glm::vec3(amount), max + glm::vec3(amount)}; }
    // Exact comparison, without tolerance.
    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
};

}  // namespace tl
