#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

// An interface image that glows: every f_Targettimer seconds its colour changes over between
// _color1 and _color2.
class glowingA : public tl::Component {
public:
    tl::Color _color1 = tl::Color::white();
    tl::Color _color2 = tl::Color::white();
    float f_Targettimer = 0.5f;

    void Update() override;

private:
    float timer_ = 0.0f;
    bool second_ = false;
};
