#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A trigger zone that hides figures (a crowd that has been passed) once a carriage of the
// player's train ("Compartment1" ... "Compartment4") has entered it, and then switches itself
// off.
class CharDisableHandler : public tl::Component {
public:
    tl::Ref<tl::GameObject> disableObject;

    void OnTriggerEnter(tl::Collider* other) override;
};
