#pragma once

#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// Keeps the showcase train rolling for as long as the menu stays open: it sets off at its
// start speed, and when it nears the end of its line it is put back at the start, at the speed
// it had.
class ShowcaseLoop : public tl::Component {
public:
    tl::Ref<tl::RailTrack> track;
    // Where the train starts over, metres along the track.
    float startAt = 0.0f;
    // How far before the end of the track it starts over.
    float endMargin = 80.0f;
    // Its speed when it first takes the rails, metres per second.
    float startSpeed = 0.0f;
    // How many times it started over.
    int laps = 0;

    void FixedUpdate() override;

private:
    bool started_ = false;
};
