#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// On the platform-side trigger volume ahead of a station: the station's camera point, which
// the level controller takes as its current target when the train enters the volume.
class TrainStationTransform : public tl::Component {
public:
    tl::Ref<tl::GameObject> _stationTransform;
};
