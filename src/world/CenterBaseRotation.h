#pragma once

#include "platform/scene/Component.h"

// Turns its object about its own up axis at an even rate (windmill heads, turntables).
class CenterBaseRotation : public tl::Component {
public:
    // Degrees a second.
    float f_RotationSpeed = 10.0f;

    void Update() override;
};
