#pragma once

#include "platform/scene/Component.h"

// On every driven wheel body: sets the wheel's linear drag each frame. Drag 50 holds the
// train while the level opens, at a station and after the level ends; while the brake is
// on, the drag climbs towards 3 (about 2 s to get most of the way); otherwise the wheel
// rolls freely. A wheel with no level controller around (a showcase train) keeps a light
// drag of 0.1.
class TrainWheelsScript : public tl::Component {
public:
    // How fast the brake drag climbs, per second.
    float f_DragSpeed = 0.5f;

    // First tick: the wheel takes the train's spin cap (50 without a train).
    void Start() override;
    void Update() override;
};
