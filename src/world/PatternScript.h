#pragma once

#include <vector>

#include "core/TrackInfo.h"
#include "platform/scene/Component.h"

// One endless track piece: what the level controller reads of the piece under the train.
class PatternScript : public tl::Component {
public:
    // The piece's track switches, in driving order.
    std::vector<TrackInfo> scrTrackChange;
};
