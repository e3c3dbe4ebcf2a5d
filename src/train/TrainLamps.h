#pragma once

#include <vector>

#include "platform/render/Light.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Lights the head lamps' lenses while their beams are on: the beams are what the driver
// switches, the glowing lenses are how a train with its lights on looks from outside.
class TrainLamps : public tl::Component {
public:
    // The head lamps' beams, and the lenses' glowing copy.
    std::vector<tl::Ref<tl::Light>> beams;
    tl::Ref<tl::GameObject> lit;

    void LateUpdate() override;
};
