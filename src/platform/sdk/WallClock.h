#pragma once

#include <cstdint>

namespace tl {

// The calendar clock, in milliseconds since 1970 (UTC). Reminders are due days from now, so
// they need the wall clock rather than the game's own time; tests put a clock of their own in
// its place so that no test waits for, or depends on, the real one.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t NowMilliseconds() const = 0;

    // The system's clock.
    static WallClock& System();
};

}  // namespace tl
