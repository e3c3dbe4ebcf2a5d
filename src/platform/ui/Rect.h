#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace tl {

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}
    static constexpr Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr glm::vec2 min() const { return {x, y}; }
    constexpr glm::vec2 max() const { return {x + width, y + height}; }
    constexpr glm::vec2 position() const { return {x, y}; }
    constexpr glm::vec2 size() const { return {width, height}; }
    constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so that a point on the border of two controls hits the upper one.
    constexpr bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace tl
