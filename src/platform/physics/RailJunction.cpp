#include "platform/physics/RailJunction.h"

#include "platform/scene/Log.h"

namespace tl {

void RailJunction::Lay(RailTrack* trunk, RailEnd trunkEnd, RailTrack* normalRoute, RailEnd normalEnd,
                       RailTrack* divergingRoute, RailEnd divergingEnd) {
    if (!trunk || !normalRoute || !divergingRoute) {
        Log::Warning("Junction " + name() + ": needs a trunk and two routes; not laid");
        return;
    }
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
    if (!t || !t->isActiveAndEnabled()) return false;
    next = t;
    entryEnd = e;
    return true;
}

}  // namespace tl
