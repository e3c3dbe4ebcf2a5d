#pragma once

#include "platform/scene/Component.h"

// On a canvas with a scaler: wide screens (twice as wide as high or more, in whole numbers)
// match the reference height, the others the reference width.
class DeviceResolution : public tl::Component {
public:
    void Start() override;
};
