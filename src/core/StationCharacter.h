#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A passenger at the first station, who boards when the level starts.
struct StationCharacter {
    tl::Ref<tl::GameObject> _Character;
    // They stand on the train's left side (and board through the left doors).
    bool isStationObjectOnLeftSide = true;
};
