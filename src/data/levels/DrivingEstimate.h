#pragma once

#include <string>
#include <vector>

#include "data/levels/LevelFile.h"

struct TrainDescription;

namespace tl {

// What driving a train takes, worked out from the train's own description with the motion
// model's laws (docs/PHYSICS.md) rather than measured: its top speed and length, how its pull
// builds up and how hard its brake bites. The autopilot brakes by these figures, and the
// validator and the economy tool estimate a level's run with them.
struct TrainFigures {
    std::string name;
    float topSpeed = 100.0f;     // in the speedometer's units
    float engineLength = 16.0f;  // metres
    float length = 50.0f;        // engine and carriages with the gaps between them, metres
    float brakedShare = 0.2f;    // the share of the train's mass that the brake drags (its wheels)
    int drivenWheels = 4;
    float pullPerRamp = 1.0f;    // m/s² of pull with the drive ramp at full throttle's target
    float wheelSlipSpeed = 1e9f; // m/s at which the driven wheels spin at their cap and slip

    static TrainFigures From(const TrainDescription& description);

    // Metres run while the brake, held from now on with the wheel drag at `drag`, slows the
    // train from `from` to `to` metres per second. The brake works on the wheels alone: their
    // drag climbs towards 3 with a time constant of 2 s, and every physics step takes the
    // braked share of the train's speed times the drag times the step.
    float BrakingDistance(float from, float to, float drag = 0.0f) const;
    // The wheel drag after the brake has been held for `seconds` from none.
    static float DragAfter(float seconds);
};

// The speedometer shows the square of the speed in metres per second, over five.
float ShownSpeed(float metresPerSecond);
float MetresPerSecond(float shownSpeed);

// A careful run of a level worked out from the line, its limits, stops and horn zones and the
// train's figures, without playing it: full power up to just under each limit, the brake along
// the braking curve before every lower limit and every stop, a moment at each station.
// Red signals are taken as clear (their wait depends on the traffic).
struct RunEstimate {
    float seconds = 0.0f;  // from setting off at the first station to rest at the last
    int xp = 0;            // experience points: 5 a second at a legal speed, 250 a horn zone
    bool reachedEnd = false;

    // Keep this far under a limit (the speedometer cuts to whole numbers).
    static constexpr float kLimitMargin = 3.0f;
    // The level's clock stops at a station from the stop to the departure; a second for the
    // moment between the train coming to rest and the stop being taken.
    static constexpr float kStationSeconds = 1.0f;

    static RunEstimate Of(const LevelFile& level, const TrainFigures& train);
};

}  // namespace tl
