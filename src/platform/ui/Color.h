/*
 * A small constexpr value type whose arithmetic works channel by channel and treats alpha like the
 * other three. Results are not clamped, so sums, differences and overshooting blends can leave
 * 0..1.
 */
#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

namespace tl {

// A colour as red, green, blue and alpha floats, normally 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    constexpr glm::vec4 vec4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Exact float comparison: two colours reached by different arithmetic may differ by a rounding
    // step and compare unequal.
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha as well: white times 0.5 is half transparent, not just darker. WithAlpha
    // changes the opacity alone.
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

    // Unclamped: eases that overshoot may go a little past either end.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        // From 0.2 to 0.6 with t = 1.5 a channel becomes 0.2 + 0.4 * 1.5 = 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        // Limits t, not the channels: a t of 1.5 counts as 1, while endpoints outside 0..1 stay as
        // given.
        return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with zero alpha, so a blend from here to white passes through grey;
    // white().WithAlpha(0) keeps the fade white.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

}  // namespace tl
