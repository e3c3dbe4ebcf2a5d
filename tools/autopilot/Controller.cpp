#include "autopilot/Controller.h"

#include <algorithm>
#include <cmath>


namespace tl::autopilot {
namespace {

// The speed the stop check accepts (the first wheel's, in metres per second), with a little to
// spare.
constexpr float kRestSpeed = 0.8f;

}  // namespace

Controller::Controller(const LevelFile& level, const TrainFigures& train, Policy policy)
    : level_(level), train_(train), policy_(policy) {
    for (std::size_t i = 1; i < level.stations.size(); ++i) {
        const LevelStation& s = level.stations[i];
        if (!s.stopZone) continue;
        Stop stop;
        stop.zoneFrom = s.stopZone->from;
        stop.zoneTo = s.stopZone->to;
        stop.marker = s.stopMarker.value_or(s.stopZone->to - 5.0f);
        // The nose must end inside the zone: aim for the marker, kept a metre inside its ends.
        stop.marker = std::clamp(stop.marker, stop.zoneFrom + 1.0f, std::max(stop.zoneFrom + 1.0f, stop.zoneTo - 1.0f));
        stops_.push_back(stop);
    }
    hornZones_ = level.hornZones;
    for (const LevelCrossing& c : level.crossings) {
        if (c.hornZone) hornZones_.push_back(*c.hornZone);
    }
}

int Controller::LimitAt(float at, int current) const {
    // The boards stand in driving order in the file, but nothing says so: take the last one
    // passed by distance.
    float best = -1.0f;
    int limit = current;
    for (const LevelSpeedLimit& b : level_.speedLimits) {
        if (b.at <= at && b.at > best) {
            best = b.at;
            limit = b.limit;
        }
    }
    return limit;
}

float Controller::CruiseSpeed(const Observation& seen) const {
    if (policy_ == Policy::Careless) return train_.topSpeed;
    return std::clamp(static_cast<float>(seen.limit) - kLimitMargin, 1.0f, train_.topSpeed);
}

namespace {
float Speed(const Observation& seen) {
    return seen.metresPerSecond >= 0.0f ? seen.metresPerSecond : MetresPerSecond(seen.speed);
}
}  // namespace

std::optional<Controller::Target> Controller::NextTarget(const Observation& seen) const {
    const float v = Speed(seen);
    const float drag = stopping_ ? TrainFigures::DragAfter(brakeHeld_) : 0.0f;
    std::optional<Target> best;
    float bestMargin = 0.0f;
    auto consider = [&](float at, float speed, std::string why) {
        if (at < seen.nose - 0.5f) return;
        const float margin = (at - seen.nose) - train_.BrakingDistance(v, speed, drag);
        if (!best || margin < bestMargin) {
            best = Target{at, speed, std::move(why)};
            bestMargin = margin;
        }
    };
    // A stop stays the target until the train has stopped: once the nose is past the marker
    // it is to stop where it is.
    if (nextStop_ < stops_.size()) consider(std::max(stops_[nextStop_].marker, seen.nose), kRestSpeed, "station stop");
    if (policy_ == Policy::Careful) {
        for (const LevelSpeedLimit& b : level_.speedLimits) {
            if (b.at <= seen.nose) continue;
            const float wanted = static_cast<float>(b.limit) - kLimitMargin;
            if (wanted < seen.speed) consider(b.at - kBrakeSlack, MetresPerSecond(wanted), "limit " + std::to_string(b.limit));
        }
        for (const LevelSignal& s : level_.signals) {
            const auto red = seen.red.find(s.id);
            if (red == seen.red.end() || !red->second) continue;
            const float breach = s.breachAt.value_or(s.at);
            if (seen.nose < breach) consider(breach - kSignalGap, kRestSpeed, "red signal " + s.id);
        }
    }
    return best;
}

Action Controller::Decide(const Observation& seen, float seconds) {
    Action a;
    const bool atStation = seen.state.find("Station") != std::string::npos && seen.state != "StartStation";
    if (atStation && !wasStation_ && nextStop_ < stops_.size()) ++nextStop_;
    wasStation_ = atStation;
    if (seen.state != "GamePlay") {
        brakeHeld_ = 0.0f;
        stopping_ = false;
        return a;
    }

    const float v = Speed(seen);
    float cruise = CruiseSpeed(seen);
    const std::optional<Target> target = NextTarget(seen);
    bool brake = false;
    if (target) {
        const float ahead = target->at - seen.nose;
        const float drag = stopping_ ? TrainFigures::DragAfter(brakeHeld_) : 0.0f;
        const float needed = train_.BrakingDistance(v, target->speed, drag);
        // Braking starts on the curve and goes on while the curve still asks for it; it is let
        // go only once the train could stop in time again even with the drag starting afresh.
        if (target->speed <= kRestSpeed && ahead <= 0.5f) {
            // At the stop, or past its marker: brake until the train has stopped.
            brake = true;
            cruise = 0.0f;
        } else if (v > target->speed) {
            if (ahead - needed <= kBrakeSlack) {
                brake = true;
            } else if (stopping_) {
                const float fresh = train_.BrakingDistance(v, target->speed, 0.0f);
                brake = ahead - fresh <= 2.0f * kBrakeSlack + v * seconds;
            }
        }
        // Short of the target the train keeps to a speed it can still stop from, so that it
        // creeps up to a stop rather than halting far from it.
        if (!brake && target->speed <= kRestSpeed && ahead > 0.0f) {
            float lo = 0.0f, hi = MetresPerSecond(train_.topSpeed);
            for (int i = 0; i < 20; ++i) {
                const float mid = 0.5f * (lo + hi);
                (train_.BrakingDistance(mid, target->speed) + kBrakeSlack + mid * seconds < ahead ? lo : hi) = mid;
            }
            cruise = std::min(cruise, std::max(ShownSpeed(lo), ahead > 3.0f ? 6.0f : 0.0f));
        }
    }
    stopping_ = brake;
    brakeHeld_ = brake ? brakeHeld_ + seconds : 0.0f;
    a.brake = brake;
    if (policy_ == Policy::Careful && seen.speed > static_cast<float>(seen.limit)) a.brake = true;
    // The POWER slider sets both the pull and a speed cap: well under the speed wanted it goes
    // all the way for the most pull, near it to the speed wanted, which the cap then holds.
    if (a.brake || cruise <= 0.0f) {
        a.throttle = 0.0f;
    } else if (seen.speed < cruise - kPullBand) {
        a.throttle = 1.0f;
    } else {
        a.throttle = std::clamp(cruise / std::max(1.0f, train_.topSpeed), 0.0f, 1.0f);
    }

    if (policy_ == Policy::Careful) {
        for (const LineStretch& z : hornZones_) a.horn = a.horn || (seen.nose > z.from + 3.0f && seen.nose < z.to - 3.0f);
    }
    // The sign asks for a swipe: taken where the route runs back into the line, never into a
    // siding that ends at a buffer stop.
    if (seen.offer == "Left" || seen.offer == "Right") {
        for (const LevelJunction& j : level_.junctions) {
            if (seen.nose + 1.0f < j.offerAt || seen.nose > j.withdrawAt + train_.engineLength) continue;
            if (j.rejoinAt) a.swipe = seen.offer == "Left" ? -1.0f : 1.0f;
            break;
        }
    }
    return a;
}

}  // namespace tl::autopilot
