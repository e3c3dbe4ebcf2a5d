#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"

namespace tl {

// A collider's shape in world space: an oriented box or a sphere. The narrow phase works on
// these, so a collider's transform is read once per step, not once per test.
struct Shape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};      // box only: unit axes as columns
    glm::vec3 half{0.5f};      // box only: half extents along the axes
    float radius = 0.5f;       // sphere only

    static Shape Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half);
    static Shape Sphere(const glm::vec3& center, float radius);

    Bounds bounds() const;
    // The point of the shape (surface or inside) nearest to `p`.
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
};

// True when the shapes overlap, or come within `skin` of each other.
bool ShapesOverlap(const Shape& a, const Shape& b, float skin = 0.0f);

// When the shapes overlap: the shortest way out for `a` (unit `normal`, pointing from b to
// a) and how deep they overlap. False when they are apart.
bool ShapePenetration(const Shape& a, const Shape& b, glm::vec3& normal, float& depth);

// A representative point where the shapes meet (for contact reports).
glm::vec3 ShapeContactPoint(const Shape& a, const Shape& b);

// The first crossing of a ray with the shape's surface within maxDistance. A ray that starts
// inside the shape reports no hit, as rays usually do.
bool ShapeRaycast(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal);

}  // namespace tl
