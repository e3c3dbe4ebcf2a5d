#include "data/levels/DrivingEstimate.h"

#include <algorithm>
#include <cmath>

#include "data/trains/TrainDescription.h"

namespace tl {
namespace {

// The physics step; the wheel drag the brake climbs towards, at half its gap a second.
constexpr float kStep = 0.02f;
constexpr float kFullDrag = 3.0f;
constexpr float kDragRate = 0.5f;
// The drive ramp closes this share of its gap a second for every driven wheel (a little more
// within 50 units of top speed), and every physics step carries 1.2 frames' torque at 60 frames
// and 50 steps a second.
constexpr float kRampRate = 0.005f;
constexpr float kRampRateNearTop = 0.007f;
constexpr float kFramesPerStep = 1.2f;
// The speed the stop check accepts, metres per second, with a little to spare.
constexpr float kRestSpeed = 0.8f;
// The limit in force before the first board.
constexpr int kFirstLimit = 60;

}  // namespace

float ShownSpeed(float metresPerSecond) { return metresPerSecond * metresPerSecond / 5.0f; }
float MetresPerSecond(float shownSpeed) { return std::sqrt(5.0f * std::max(0.0f, shownSpeed)); }

TrainFigures TrainFigures::From(const TrainDescription& d) {
    TrainFigures f;
    f.name = d.templateName;
    f.topSpeed = d._fMaxSpeedOfTrain;
    f.engineLength = d.engineLength;
    f.length = d.engineLength + static_cast<float>(d.compartments) * (d.compartmentLength + TrainDescription::kGap);
    const float mass = d.totalMass();
    f.drivenWheels = d.drivenWheels;
    f.brakedShare = mass > 0.0f ? static_cast<float>(d.drivenWheels) * d.wheelMass / mass : 0.0f;
    if (mass > 0.0f && d.wheelRadius > 0.0f)
        f.pullPerRamp = kFramesPerStep * static_cast<float>(d.drivenWheels) * static_cast<float>(d._iConstantForMoveVelocity) /
                        (d.wheelRadius * mass);
    f.wheelSlipSpeed = d.maxAngularVelocity * d.wheelRadius;
    return f;
}

float TrainFigures::DragAfter(float seconds) { return kFullDrag * (1.0f - std::exp(-kDragRate * std::max(0.0f, seconds))); }

float TrainFigures::BrakingDistance(float from, float to, float drag) const {
    if (from <= to) return 0.0f;
    if (brakedShare <= 0.0f) return 1e9f;
    float v = from;
    float run = 0.0f;
    // A minute of braking is far more than any train needs; the bound keeps a train that
    // cannot brake from looping for ever.
    for (int step = 0; step < 3000 && v > to; ++step) {
        drag += (kFullDrag - drag) * std::min(1.0f, kStep * kDragRate);
        v *= std::max(0.0f, 1.0f - brakedShare * drag * kStep);
        run += v * kStep;
    }
    return run;
}

RunEstimate RunEstimate::Of(const LevelFile& level, const TrainFigures& train) {
    RunEstimate e;
    std::vector<float> stops;
    for (std::size_t i = 1; i < level.stations.size(); ++i) {
        const LevelStation& s = level.stations[i];
        if (s.stopZone) stops.push_back(s.stopMarker.value_or(s.stopZone->to - 5.0f));
    }
    std::vector<LevelSpeedLimit> boards = level.speedLimits;
    std::sort(boards.begin(), boards.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    auto limitAt = [&](float at) {
        int limit = kFirstLimit;
        for (const LevelSpeedLimit& b : boards)
            if (b.at <= at) limit = b.limit;
        return limit;
    };
    e.xp = 250 * static_cast<int>(level.hornZones.size());
    for (const LevelCrossing& c : level.crossings) e.xp += c.hornZone ? 250 : 0;

    const float dt = kStep;
    // Where the nose stands: the engine's start point, half an engine on.
    float x = level.startAt + train.engineLength * 0.5f;
    float v = 0.0f, ramp = 0.0f, drag = 0.0f, legal = 0.0f, t = 0.0f;
    std::size_t next = 0;
    const float bound = 3600.0f;
    while (next < stops.size() && t < bound) {
        const float shown = ShownSpeed(v);
        const int limit = limitAt(x);
        const float cruise = std::min(static_cast<float>(limit) - kLimitMargin, train.topSpeed);
        // Brake when the curve for the stop, or for a lower limit ahead, says so.
        const float toStop = stops[next] - x;
        if (toStop <= 2.5f && v < kRestSpeed) {
            // At rest at the station. The clock stands still while the doors open and close.
            t += kStationSeconds;
            v = 0.0f;
            drag = 0.0f;
            ramp = 0.0f;  // the drive sets off afresh, as at the first station
            ++next;
            continue;
        }
        bool brake = toStop <= 0.5f || (v > kRestSpeed && toStop - train.BrakingDistance(v, kRestSpeed, drag) <= 2.0f);
        for (const LevelSpeedLimit& b : boards) {
            if (b.at <= x || b.at > stops[next]) continue;
            const float wanted = MetresPerSecond(static_cast<float>(b.limit) - kLimitMargin);
            if (v > wanted && (b.at - 2.0f - x) - train.BrakingDistance(v, wanted, drag) <= 2.0f) brake = true;
        }
        if (shown > static_cast<float>(limit)) brake = true;
        if (brake) {
            drag += (kFullDrag - drag) * std::min(1.0f, dt * kDragRate);
            v *= std::max(0.0f, 1.0f - train.brakedShare * drag * dt);
            ramp = -1.0f;
        } else {
            drag = 0.0f;
            // Full power well under the speed wanted; near it, the cap holds the speed wanted.
            const float throttle = shown < cruise - 4.0f ? 1.0f : std::clamp(cruise / train.topSpeed, 0.0f, 1.0f);
            const float rate = (shown < std::floor(train.topSpeed) - 50.0f ? kRampRate : kRampRateNearTop) *
                               static_cast<float>(train.drivenWheels);
            ramp += (throttle - ramp) * std::min(1.0f, rate * dt);
            if (shown < throttle * train.topSpeed && v < train.wheelSlipSpeed)
                v += train.pullPerRamp * std::max(0.0f, ramp) * dt;
        }
        x += v * dt;
        t += dt;
        if (shown <= static_cast<float>(limit) && shown > 10.0f) legal += dt;
    }
    e.reachedEnd = next >= stops.size();
    e.seconds = t;
    e.xp += 5 * static_cast<int>(legal);
    return e;
}

}  // namespace tl
