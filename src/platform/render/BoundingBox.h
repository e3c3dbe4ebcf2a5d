#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tl {

// An axis-aligned box; empty until the first point is added.
struct BoundingBox {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const BoundingBox& b) {
        if (b.empty()) return;
        Add(b.min);
        Add(b.max);
    }
    // The box around this box after a transform (the eight corners, folded by extents).
    BoundingBox Transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
        const glm::vec3 e = extents();
        glm::vec3 r(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            r[axis] = std::abs(m[0][axis]) * e.x + std::abs(m[1][axis]) * e.y + std::abs(m[2][axis]) * e.z;
        }
        BoundingBox out;
        out.min = c - r;
        out.max = c + r;
        return out;
    }
};

}  // namespace tl
