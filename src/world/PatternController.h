#pragma once

#include "platform/scene/Component.h"

namespace tl {
class Collider;
}

// The zone near the end of an endless piece that places the next piece ahead of the train.
// It fires once: it switches its own box off, and the pattern manager switches it on again
// when its piece is placed anew.
class PatternController : public tl::Component {
public:
    void OnTriggerEnter(tl::Collider* other) override;
};
