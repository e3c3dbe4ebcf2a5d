#pragma once

#include "platform/scene/Component.h"

// A junction of the line. Throwing it sends the next train from the trunk onto the
// diverging route; the rail junction on the same object keeps the thrown state, and changes
// it only through these two operations.
class TrackChangeHandler : public tl::Component {
public:
    // Onto the diverging route.
    void OnChangeTrackClick();
    // Back onto the normal route.
    void OnResetChangeTrack();
};
