#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "race/TrainCollisionMultiPlayerHandler.h"

// Sits on a part of a race train and hands its race handler what that part meets: the
// zones, when it is the engine's probe, or what its body runs into. Contacts reach the
// objects of the colliders and bodies involved, never the train's root where the opponent's
// handler sits.
class RaceContactRelay : public tl::Component {
public:
    tl::Ref<TrainCollisionMultiPlayerHandler> handler;
    // The engine's probe passes on zones; a body passes on contacts.
    bool zones = false;

    void OnTriggerEnter(tl::Collider* other) override;
    void OnTriggerExit(tl::Collider* other) override;
    void OnCollisionEnter(const tl::Collision& collision) override;
};
