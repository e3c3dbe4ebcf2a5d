#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class TrainSignalHandler;

// The release zone of a light signal, a box-collider trigger on the path of the computer-
// driven traffic the signal protects. The first obstacle through it (a computer-driven train
// or road vehicle, tagged "Obstacle") turns the signal green; the zone then switches itself
// off, so it releases once.
class AITrainSignalHandler : public tl::Component {
public:
    tl::Ref<TrainSignalHandler> _trainSignalHandler;

    void OnTriggerEnter(tl::Collider* other) override;
};
