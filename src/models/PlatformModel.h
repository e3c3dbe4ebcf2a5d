#pragma once

#include <string>

namespace tl {

class GameObject;

// A station platform beside the track: a concrete deck with a bright safety line along its
// edge, a canopy on pillars, benches, lamp posts and a small station building behind it.
// Built along +Z from z = 0 to `length`, its edge `kEdgeOffset` from the track's centre on the
// given side (+1 right of the line, -1 left), standing on ground level y = 0.
class PlatformModel {
public:
    static constexpr float kEdgeOffset = 1.7f;
    static constexpr float kHeight = 1.25f;  // deck above the ground (0.62 above the rail tops)
    static constexpr float kWidth = 5.0f;

    // `night`: its lamps light the deck around them and the building's windows glow.
    static GameObject* Build(float length, float side, const std::string& name = "Platform", GameObject* parent = nullptr,
                             bool night = false);
};

}  // namespace tl
