#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Makes the visible wheels turn with the physical ones: every physics step each visible
// wheel takes the local rotation of its physical wheel.
class TrainWheels : public tl::Component {
public:
    // The physical wheels (rigid bodies) and the visible wheel models, in the same order.
    std::vector<tl::Ref<tl::GameObject>> _WheelColliders;
    std::vector<tl::Ref<tl::GameObject>> _Wheels;

    void FixedUpdate() override;
};
