#pragma once

#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "race/RaceSignal.h"

// How the computer-driven opponent drives once the race has started: as a careful driver, up
// to the throttle its strength allows. It keeps to the speed limits of its track, brakes in
// time for a lower limit ahead, and comes to a stand before the breach point of each race
// signal that is red or will turn red when it gets there, setting off again once it is green.
// It works the opponent's throttle and brake the same way the player's hand works the
// player's, through the level's opponent values.
class RaceOpponentDriver : public tl::Component {
public:
    // The throttle of its strength; it never drives harder.
    float throttleCap = 0.0f;
    // The speed limits of its track: where each board stands and the limit from there on.
    std::vector<std::pair<float, int>> speedLimits;
    // The limit before the first board, as the motion model starts with.
    int startLimit = 60;
    // Set when the countdown ends.
    bool driving = false;

    // What it plans with: the braking it counts on (m/s², under what the brake gives the
    // heaviest offered train from its top speed) and how far short of a limit board or a
    // breach point it wants to be done braking.
    static constexpr float kPlannedBraking = 2.5f;
    static constexpr float kLimitMargin = 10.0f;
    static constexpr float kStopMargin = 15.0f;

    void Update() override;

    // The displayed speed it aims for at `at` metres along the line, given its own signals.
    float TargetSpeed(float at) const;

    // Below the target by more than this it drives with all its strength; nearer, with the
    // throttle that holds the target.
    static constexpr float kHoldBand = 6.0f;

    // Last values it gave, for tests and the inspector.
    float throttle = 0.0f;
    bool braking = false;

private:
    std::vector<tl::Ref<RaceSignal>> signals_;
    bool signalsFound_ = false;
    void SetThrottle(float value);
    void SetBrake(bool on);
};
