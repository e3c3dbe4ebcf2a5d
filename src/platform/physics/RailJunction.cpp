/*
 * Joins three track ends at a set of points and answers where a train goes on from there. Lay()
 * stores the ends and points each track's link back at this junction, which is how
 * RailTrack::Next() comes to hand the choice to Route(). The setting is read at each Route() call,
 * so throwing the points changes no link. Occupied() asks the vehicles registered with
 * PhysicsWorld.
 */
#include "platform/physics/RailJunction.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailVehicle.h"
#include "platform/scene/Log.h"

namespace tl {

void RailJunction::Lay(RailTrack* trunk, RailEnd trunkEnd, RailTrack* normalRoute, RailEnd normalEnd,
                       RailTrack* divergingRoute, RailEnd divergingEnd) {
    if (!trunk || !normalRoute || !divergingRoute) {
        Log::Warning("Junction " + name() + ": needs a trunk and two routes; not laid");
        return;
    }
    // Frees each end first, so that a former neighbour whose link points back here no longer leads
    // into the junction's ends.
    trunk->Disconnect(trunkEnd);
    normalRoute->Disconnect(normalEnd);
    divergingRoute->Disconnect(divergingEnd);
    trunk_ = Ref<RailTrack>(trunk);
    normal_ = Ref<RailTrack>(normalRoute);
    diverging_ = Ref<RailTrack>(divergingRoute);
    trunkEnd_ = trunkEnd;
    normalEnd_ = normalEnd;
    divergingEnd_ = divergingEnd;
    for (auto [t, e] : {std::pair{trunk, trunkEnd}, std::pair{normalRoute, normalEnd},
                        std::pair{divergingRoute, divergingEnd}}) {
        RailTrack::Link& l = t->linkRef(e);
        l = RailTrack::Link{};
        l.junction = Ref<RailJunction>(this);
    }
}

bool RailJunction::Occupied(float reach) const {
    RailTrack* trunk = trunk_.get();
    RailTrack* normal = normal_.get();
    RailTrack* diverging = diverging_.get();
    if (!trunk || !normal || !diverging) return false;
    for (const RailVehicle* v : PhysicsWorld::Get().vehicles()) {
        if (v->OnTrackNear(trunk, trunkEnd_, 0.5f) || v->OnTrackNear(normal, normalEnd_, reach) ||
            v->OnTrackNear(diverging, divergingEnd_, reach))
            return true;
    }
    return false;
}

bool RailJunction::Route(const RailTrack* from, RailEnd exitEnd, RailTrack*& next, RailEnd& entryEnd) const {
    RailTrack* t = nullptr;
    RailEnd e = RailEnd::Start;
    if (from == trunk_.get() && exitEnd == trunkEnd_) {
        t = thrown_ ? diverging_.get() : normal_.get();
        e = thrown_ ? divergingEnd_ : normalEnd_;
    } else if ((from == normal_.get() && exitEnd == normalEnd_) ||
               (from == diverging_.get() && exitEnd == divergingEnd_)) {
        t = trunk_.get();
        e = trunkEnd_;
    }
    // A missing or disabled target gives false, with no fallback to the other route, and leaves
    // `next` and `entryEnd` untouched.
    if (!t || !t->isActiveAndEnabled()) return false;
    next = t;
    entryEnd = e;
    return true;
}

}  // namespace tl
