#pragma once

#include "platform/physics/RailTrack.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {

// Where one track end (the trunk) meets two others: the normal route and the diverging
// route. A train coming from the trunk takes the route the junction is set to; a train
// coming from either route always runs on into the trunk. The setting changes only through
// Throw() and Restore(), and a train already past the junction keeps the route it took.
class RailJunction : public Component {
public:
    void Lay(RailTrack* trunk, RailEnd trunkEnd, RailTrack* normalRoute, RailEnd normalEnd,
             RailTrack* divergingRoute, RailEnd divergingEnd);

    bool thrown() const { return thrown_; }
    void Throw() { thrown_ = true; }     // onto the diverging route
    void Restore() { thrown_ = false; }  // back onto the normal route

    RailTrack* trunk() const { return trunk_.get(); }
    RailTrack* normalRoute() const { return normal_.get(); }
    RailTrack* divergingRoute() const { return diverging_.get(); }

    // True while a train stands or runs on the points: on the first `reach` metres of either
    // route from the junction, or on the trunk's last half metre.
    bool Occupied(float reach) const;

    // Where a train leaving `from` through `exitEnd` into this junction goes next.
    bool Route(const RailTrack* from, RailEnd exitEnd, RailTrack*& next, RailEnd& entryEnd) const;

private:
    Ref<RailTrack> trunk_, normal_, diverging_;
    RailEnd trunkEnd_ = RailEnd::End, normalEnd_ = RailEnd::Start, divergingEnd_ = RailEnd::Start;
    bool thrown_ = false;
};

}  // namespace tl
