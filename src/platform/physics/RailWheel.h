#pragma once

#include "platform/scene/Component.h"

namespace tl {

// Marks a rigid body of a RailVehicle as a wheel on the rail: torque about its own X axis
// (the axle) pushes the vehicle along the route with force torque / radius, and the wheel
// spins with the vehicle's speed, up to its body's maxAngularVelocity. A wheel already
// spinning at that cap slips: more torque the same way no longer pushes.
class RailWheel : public Component {
public:
    float radius = 0.5f;
};

}  // namespace tl
