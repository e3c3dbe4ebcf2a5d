#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// One train's light of a race signal, on the signal's object next to its alert zone. The
// race's handler turns it red when its train enters the alert zone and green again after
// multiplayerSignalTime; the opponent's driver reads it to know where it must stop.
class RaceSignal : public tl::Component {
public:
    // Seconds from red to green.
    float multiplayerSignalTime = 10.0f;
    // Metres along the line of the alert zone and of the breach zone.
    float alertAt = 0.0f;
    float breachAt = 0.0f;
    // Which train's track it stands by.
    bool opponentTrack = false;
    // Red from the alert until the wait is over.
    bool red = false;
};
