#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;
class LineGeometry;

// A tunnel over a stretch of line: a stone portal at each end, a dark bore that follows the
// line through its curves, and the hill it runs under, its flanks falling to the land either
// side. Built in world space under `parent`.
class TunnelModel {
public:
    static constexpr float kHalfWidth = 4.6f;  // the bore's walls from the track's centre
    static constexpr float kCrown = 7.3f;      // the top of the bore above the rails
    static constexpr float kHillTop = 11.0f;   // the hill over it
    static constexpr float kHillHalfWidth = 50.0f;

    // `groundAt` gives the land's height at a world point; `hill` is the hill's colour.
    static GameObject* Build(const LineGeometry& line, float from, float to, const std::function<float(glm::vec3)>& groundAt,
                             glm::vec3 hill, const std::string& name = "Tunnel", GameObject* parent = nullptr);
};

}  // namespace tl
