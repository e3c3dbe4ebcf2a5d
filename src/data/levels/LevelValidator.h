#pragma once

#include <cstdint>
#include <vector>

#include "data/levels/DrivingEstimate.h"
#include "data/levels/LevelFile.h"
#include "data/levels/LevelProblem.h"

namespace tl {

// Checks that a level read from a file makes a level that can be driven: every position on
// the line, zones lying on the track, stations in driving order each with a stop zone, the
// stop count matching the stations, junctions in driving order with routes that leave and
// rejoin where they say, signals that can turn green, and looks that exist.
class LevelValidator {
public:
    // Zones are boxes this wide across the line; the train is about 3 m wide, so the line may
    // stray from a zone's axis by this much before the train could slip out of the box.
    static constexpr float kZoneWidth = 8.0f;
    static constexpr float kMaxZoneDeviation = 2.0f;
    // Gentler curves than this keep every train on the rails at its top speed.
    static constexpr float kMinCurveRadius = 150.0f;
    // The progress bar measures along the line's start direction.
    static constexpr float kMaxHeadingDegrees = 80.0f;
    // Scenery closer to the line than this would stand in the train's way.
    static constexpr float kClearance = 6.0f;
    // A platform's middle stands this far from the line, and it is 4 m wide; a train (3 m
    // wide) on a diverging route must keep this far from that middle to pass it.
    static constexpr float kPlatformMiddle = 5.9f;
    static constexpr float kPlatformClearance = 3.7f;

    // How large a level may be, so that the largest one the validator admits still builds
    // within 50 ms and draws within the frame budget (docs/level-format.md gives the figures).
    // Each is above what the career's levels use, most several times it.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    static constexpr float kMaxLineLength = 6000.0f;  // metres of main line
    static constexpr int kMaxLinePieces = 200;
    static constexpr int kMaxRoutePieces = 20;  // of each diverging route
    static constexpr int kMaxStations = 8;
    static constexpr int kMaxPassengers = 10;   // waiting at each station
    static constexpr int kMaxLeaving = 10;
    static constexpr int kMaxJunctions = 8;
    static constexpr int kMaxSpeedLimits = 40;
    static constexpr int kMaxZones = 16;        // of each: horn zones, cameras, tunnels, weather, tutorial zones
    static constexpr int kMaxCrossings = 8;
    static constexpr int kMaxTraffic = 5;       // vehicles, and pedestrians, at each crossing
    static constexpr int kMaxSignals = 12;
    static constexpr int kMaxAiTrains = 4;
    static constexpr int kMaxWaypoints = 20;    // of each computer-driven train
    static constexpr int kMaxIntroViews = 10;
    static constexpr int kMaxSceneryRows = 40;
    static constexpr int kMaxScenery = 600;    // scenery items and every item of every row

    static LevelProblems Validate(const LevelFile& level);

    // Career levels are numbered 1 to this; the player is asked to finish each of them with
    // any train, so validate-levels checks that each can be finished (CheckCompletable). Other
    // numbers are test and demonstration levels.
    static constexpr int kCareerLevels = 30;
    // A junction's offer must last this long at the line's speed for a player to swipe.
    static constexpr float kMinSwitchSeconds = 2.0f;
    // The time allowance must exceed the careful run's estimate by this share plus these
    // seconds: a player (and the autopilot) drives a little less sharply than the estimate.
    static constexpr float kAllowanceShare = 0.10f;
    static constexpr float kAllowanceSeconds = 5.0f;

    // Whether each of `trains` can finish the level with three stars by driving carefully:
    // a train stopped anywhere in a stop zone stands wholly on its platform; the time allowance
    // holds the estimated run with a margin (RunEstimate); that run earns the experience points
    // for three stars; every junction is offered long enough to swipe at the line's speed; and
    // every light signal's release train can reach its release zone, without crossing the line
    // where the player's train slows and waits for that signal, within the allowance. For a
    // level that already passed Validate.
    static LevelProblems CheckCompletable(const LevelFile& level, const std::vector<TrainFigures>& trains);
    // The trains a player can own, from the game's train descriptions (assets/trains), read once;
    // none when the game's assets cannot be found.
    static const std::vector<TrainFigures>& OfferedTrains();
};

}  // namespace tl
