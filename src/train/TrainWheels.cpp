/*
 * Pairs the wheels by index; when the lists differ in length the surplus entries are ignored, and
 * a pair with a missing object is skipped.
 */
#include "train/TrainWheels.h"

#include <algorithm>

void TrainWheels::FixedUpdate() {
    const std::size_t n = std::min(_WheelColliders.size(), _Wheels.size());
    for (std::size_t i = 0; i < n; ++i) {
        tl::GameObject* physical = _WheelColliders[i].get();
        tl::GameObject* visible = _Wheels[i].get();
        if (physical && visible) visible->transform().SetLocalRotation(physical->transform().localRotation());
    }
}
