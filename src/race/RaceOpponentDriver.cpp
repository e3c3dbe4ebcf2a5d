#include "race/RaceOpponentDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "platform/scene/Engine.h"
#include "race/RaceLevel.h"
#include "race/RaceSignal.h"

namespace {

// Displayed speed is a square of metres per second over five.
float MetresPerSecond(float displayed) { return std::sqrt(std::max(0.0f, displayed) * 5.0f); }
float Displayed(float metresPerSecond) { return metresPerSecond * metresPerSecond / 5.0f; }

// The highest speed from which the planned braking still gets down to `to` (m/s) within
// `room` metres.
float SpeedToBrakeFrom(float to, float room) {
    return std::sqrt(to * to + 2.0f * RaceOpponentDriver::kPlannedBraking * std::max(0.0f, room));
}

}  // namespace

float RaceOpponentDriver::TargetSpeed(float at) const {
    int limit = startLimit;
    float best = std::numeric_limits<float>::max();
    for (const auto& [board, value] : speedLimits) {
        if (board <= at) {
            limit = value;
        } else {
            best = std::min(best, SpeedToBrakeFrom(MetresPerSecond(static_cast<float>(value)), board - at - kLimitMargin));
        }
    }
    // A little under the limit: the speed read-out jumps in whole steps.
    best = std::min(best, MetresPerSecond(static_cast<float>(limit) - 2.0f));
    for (const auto& ref : signals_) {
        const RaceSignal* signal = ref.get();
        if (!signal || signal->breachAt <= at) continue;
        // A light not reached yet turns red when the train gets there; one that went green
        // after its wait is clear.
        const bool mustStop = signal->red || at < signal->alertAt;
        if (mustStop) best = std::min(best, SpeedToBrakeFrom(0.0f, signal->breachAt - at - kStopMargin));
    }
    return Displayed(best);
}

void RaceOpponentDriver::Update() {
    if (!driving || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
    const RaceLevel* level = RaceLevel::Current();
    if (!level) return;
    if (!signalsFound_) {
        signalsFound_ = true;
        for (RaceSignal* signal : tl::FindObjectsOfType<RaceSignal>()) {
            if (signal->opponentTrack) signals_.emplace_back(signal);
        }
    }
    const tl::GameObject* train = gameObject();
    const float speed = level->Speed(train);
    const float top = level->TopSpeed(train);
    const float target = TargetSpeed(level->FrontAt(train));
    if (speed > target + 3.0f || (braking && speed > target)) {
        SetBrake(true);
        return;
    }
    SetBrake(false);
    // The motion model drives while the train is slower than throttle x top speed, so the
    // throttle that holds the target is the target's share of the top speed; well below it
    // the train picks up speed with all the throttle its strength gives.
    const float hold = top > 0.0f ? std::clamp(target / top, 0.0f, throttleCap) : 0.0f;
    const float wanted = speed < target - kHoldBand ? throttleCap : hold;
    SetThrottle(target < 1.0f ? 0.0f : wanted);
}

void RaceOpponentDriver::SetThrottle(float value) {
    if (value == throttle) return;
    throttle = value;
    LevelEvents::OpponentThrottle.Raise(value);
}

void RaceOpponentDriver::SetBrake(bool on) {
    if (on == braking) return;
    braking = on;
    LevelEvents::OpponentBrake.Raise(on);
    // The brake takes the throttle off.
    if (on) throttle = 0.0f;
}
