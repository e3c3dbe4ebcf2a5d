#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"

// What the level asks of the follow camera besides its mode: the point to look at in the
// station and fixed-camera views, and whether the train is in a tunnel (where the camera stays
// close). The level's camera part keeps it; the follow camera reads it here.
struct CameraCue : tl::Provided<CameraCue> {
    // The station's camera point, or a fixed camera's viewpoint.
    tl::Ref<tl::GameObject> _currentTraget;
    bool isTrainOnTunnel = false;

    // Whether the passengers of the first station board from the train's left: the door view
    // at the start watches them from their side of the train.
    virtual bool BoardingOnLeft() const { return true; }

protected:
    ~CameraCue() = default;
};
