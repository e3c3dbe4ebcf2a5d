#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"

namespace tl {
class Collider;
}

// The zone at the start of an endless piece: the train entering it has crossed into the next
// piece, whose junctions, sky and lighting now apply. The level answers the signal.
class ValueHandler : public tl::Component {
public:
    static inline tl::Signal<> Entered;

    void OnTriggerEnter(tl::Collider* other) override;
};
