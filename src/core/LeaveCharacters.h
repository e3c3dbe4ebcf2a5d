#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A passenger who gets off at a station stop.
struct LeaveCharacters {
    // A template: a copy of it appears at the train door.
    tl::Ref<tl::GameObject> _Character;
    // Leaves through the left-side doors.
    bool isLeftSide = true;
    // Where the passenger walks to.
    tl::Ref<tl::GameObject> _EndPoint;
};
