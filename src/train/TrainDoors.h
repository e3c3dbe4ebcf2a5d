#pragma once

class TrainMovementScript;

// Slides the door panels of a train's carriages (TrainMovementScript::_CompartmentDoors).
// Opening moves the left panels out to -X and the right panels out to +X, and the front and
// back panel of each side apart along Z; closing is the exact inverse. Every panel moves from
// where it stands at the call, by _fDoorOpenXVal sideways and _fDoorOpenZVal lengthwise, over
// doorOpenTimer seconds at constant speed, all panels in parallel. No open or closed state is
// kept: a panel's position is the state, so callers alternate the two and let each movement
// finish before the next (opening twice moves the panels twice as far).
class TrainDoors {
public:
    TrainDoors() = delete;

    static void Open(const TrainMovementScript& train);
    static void Close(const TrainMovementScript& train);

private:
    // +1 opens, -1 closes.
    static void Slide(const TrainMovementScript& train, float way);
};
