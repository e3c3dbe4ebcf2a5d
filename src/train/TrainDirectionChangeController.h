#pragma once

#include "platform/scene/Component.h"

// On the track-switch slider: letting go springs the slider back to the middle.
class TrainDirectionChangeController : public tl::Component {
public:
    void OnPointerUp(const tl::PointerEventData& event) override;
};
