#include "world/TrackChangeHandler.h"

#include "platform/physics/RailJunction.h"
#include "platform/scene/Log.h"

void TrackChangeHandler::OnChangeTrackClick() {
    if (auto* junction = GetComponent<tl::RailJunction>()) junction->Throw();
    else tl::Log::Warning("TrackChangeHandler: no rail junction on " + name());
}

void TrackChangeHandler::OnResetChangeTrack() {
    if (auto* junction = GetComponent<tl::RailJunction>()) junction->Restore();
}
