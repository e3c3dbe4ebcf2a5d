#pragma once

#include <cstdint>

namespace tl {

// The clock components read. `deltaTime` is scaled by `timeScale`; the unscaled values are
// not. Inside FixedUpdate, deltaTime is the fixed step. Headless runs feed a fixed frame time,
// so the same inputs give the same run frame for frame.
class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 0.3333333;

    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();              // scaled seconds since start (fixed time inside FixedUpdate)
    static double unscaledTime();      // unscaled seconds since start
    static double realtimeSinceStartup();
    static double fixedTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static bool inFixedTimeStep();

private:
    friend class Engine;
    struct State {
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double accumulator = 0.0;
        float timeScale = 1.0f;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace tl
