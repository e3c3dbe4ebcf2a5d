#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

// The station's stop marker: from its first tick its colour goes to _ToColor and back over
// _Time seconds each way, for ever.
class StationPointAnimation : public tl::Component {
public:
    tl::Color _ToColor = tl::Color::white();
    float _Time = 1.0f;

    void Start() override;
};
