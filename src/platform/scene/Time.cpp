/*
 * Answers clock queries from one shared State. Inside a fixed step, deltaTime and time give the
 * fixed values, so component code can read the same two methods in either phase.
 */
#include "platform/scene/Time.h"

#include <algorithm>

namespace tl {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() {
    const State& s = state();
    return static_cast<float>(s.inFixedStep ? kFixedDeltaTime : s.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(state().unscaledDeltaTime); }
double Time::time() {
    const State& s = state();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() { return state().unscaledTime; }
// The same counter as unscaledTime, not a fresh reading of a system clock.
double Time::realtimeSinceStartup() { return state().unscaledTime; }
double Time::fixedTime() { return state().fixedTime; }
float Time::timeScale() { return state().timeScale; }
// Negative scales are stored as 0.
void Time::SetTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace tl
