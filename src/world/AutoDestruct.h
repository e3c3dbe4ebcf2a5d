#pragma once

#include "platform/scene/Component.h"

// Removes a temporary object (a crash's smoke and debris, a passing effect) once it has had
// its time: aliveTime seconds after its first tick it is switched off (OnlyDeactivate) or
// destroyed.
class AutoDestruct : public tl::Component {
public:
    bool OnlyDeactivate = false;
    float aliveTime = 5.0f;

    void Start() override;
};
