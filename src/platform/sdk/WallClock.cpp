/*
 * Reads the system clock through one shared, stateless instance; its time can step backwards when
 * the system clock is adjusted.
 */
#include "platform/sdk/WallClock.h"

#include <chrono>

namespace tl {

namespace {

class SystemClock : public WallClock {
public:
    std::int64_t NowMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

WallClock& WallClock::System() {
    static SystemClock clock;
    return clock;
}

}  // namespace tl
