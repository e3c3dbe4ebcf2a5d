#pragma once

#include "widgets/ScaleController.h"
#include "platform/scene/Component.h"

// Stretches its object on one axis by the screen's width-to-height ratio at its first tick.
class AutoScale : public tl::Component {
public:
    CURRENT_AXIS _axis = CURRENT_AXIS::X_AXIS;

    void Start() override;
};
