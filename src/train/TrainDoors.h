#pragma once

#include <string>
#include <vector>

#include "core/Doors.h"

// The door panels of a train's carriages and how far and how fast they slide.
struct TrainDoorSet {
    const std::vector<Doors>& doors;
    float sideways = 0.0f;
    float lengthwise = 0.0f;
    float seconds = 0.0f;
    // The train's name, for log lines.
    std::string train;
};

// Slides the door panels of a train's carriages. Opening moves the left panels out to -X and
// the right panels out to +X, and the front and back panel of each side apart along Z; closing
// is the exact inverse. Every panel moves from where it stands at the call, sideways and
// lengthwise by the set's distances, over its seconds at constant speed, all panels in
// parallel. No open or closed state is kept: a panel's position is the state, so callers
// alternate the two and let each movement finish before the next (opening twice moves the
// panels twice as far).
class TrainDoors {
public:
    TrainDoors() = delete;

    static void Open(const TrainDoorSet& set);
    static void Close(const TrainDoorSet& set);

private:
    // +1 opens, -1 closes.
    static void Slide(const TrainDoorSet& set, float way);
};
