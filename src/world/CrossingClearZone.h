#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Collider;
}

class OnTriggerFunctionalities;

// A trigger box over the road where it crosses the line. It keeps count of the parts of the
// player's train (colliders tagged "TrainDriver") inside it, and when the last of them has
// left it tells the crossing's gate that the road is clear.
class CrossingClearZone : public tl::Component {
public:
    tl::Ref<OnTriggerFunctionalities> _gate;

    void OnTriggerEnter(tl::Collider* other) override;
    void OnTriggerExit(tl::Collider* other) override;

    // Parts of the train over the road now.
    int occupied() const;

private:
    void Prune();

    std::vector<tl::Ref<tl::Collider>> inside_;
};
