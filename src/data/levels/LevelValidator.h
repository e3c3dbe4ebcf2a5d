#pragma once

#include <cstdint>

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

    // Level files are at most this large; a career level is a few kilobytes.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    static LevelProblems Validate(const LevelFile& level);
};

}  // namespace tl
