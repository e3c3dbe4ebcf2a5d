#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A trigger zone that hides a piece of scenery once the player's train (tagged
// "TrainDriver") has entered it, and then switches itself off.
class ObjectDisableHandler : public tl::Component {
public:
    tl::Ref<tl::GameObject> disableObject;

    void OnTriggerEnter(tl::Collider* other) override;
};
