#pragma once

namespace tl {

// How a force or torque added to a rigid body acts at the next fixed step.
enum class ForceMode {
    Force,           // continuous, scaled by mass and the fixed step (newtons)
    Acceleration,    // continuous, ignores mass
    Impulse,         // instant, scaled by mass
    VelocityChange,  // instant, ignores mass
};

}  // namespace tl
