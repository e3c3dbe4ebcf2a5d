#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"

// The boundary between two pieces of the endless line: when the player's train (tagged
// "TrainDriver") enters it, the level starts counting the junctions of the next piece from 0
// and puts up that piece's sky and lighting.
class ValueHandler : public tl::Component {
public:
    // Raised for every entry of the player's train; the level answers it.
    static inline tl::Signal<> NextPiece;

    void OnTriggerEnter(tl::Collider* other) override;
};
