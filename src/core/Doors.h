#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// The door leaves of one carriage: left-front, left-back, right-front, right-back.
struct Doors {
    tl::Ref<tl::GameObject> _DoorLF;
    tl::Ref<tl::GameObject> _DoorLB;
    tl::Ref<tl::GameObject> _DoorRF;
    tl::Ref<tl::GameObject> _DoorRB;
};
