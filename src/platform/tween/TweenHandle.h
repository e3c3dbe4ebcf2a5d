#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/ui/Color.h"

namespace tl {

// A running tween, returned by the Tween calls so that settings can be chained:
//
//   tl::Tween::MoveLocal(door, open, 0.5f).setEase(tl::Ease::Linear).setOnComplete([this] { ... });
//
// Settings apply to a tween that is still running; on a finished or cancelled one they do
// nothing. Copies refer to the same tween.
class TweenHandle {
public:
    static constexpr int kForever = -1;

    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return IsRunning(); }
    // Still waiting for its delay or playing.
    bool IsRunning() const;

    // Seconds to wait before starting (in the tween's own clock).
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    // A custom curve: progress 0..1 to share 0..1.
    TweenHandle& setEase(std::function<float(float)> curve);
    // How many passes to play (1 = once); kForever (or any negative) repeats until cancelled.
    // A loop type other than Once without a count repeats forever.
    TweenHandle& setLoopCount(int passes);
    TweenHandle& setLoopType(LoopType type);
    TweenHandle& setLoopForever() { return setLoopCount(kForever); }
    TweenHandle& setLoopRestart(int passes = kForever) { return setLoopType(LoopType::Restart).setLoopCount(passes); }
    // There and back counts as two passes.
    TweenHandle& setLoopPingPong(int passes = kForever) { return setLoopType(LoopType::PingPong).setLoopCount(passes); }
    // Run on unscaled time: keeps playing while the game is paused (time scale 0).
    TweenHandle& setIgnoreTimeScale(bool ignore = true);

    // The start value, applied at once (so a delayed slide-in waits at its start, not where
    // the object happens to be). Without it the tween starts from the current value when its
    // delay is over.
    TweenHandle& setFrom(float value);
    TweenHandle& setFrom(const glm::vec3& value);
    TweenHandle& setFrom(const Color& value);

    // Called after every step with the tween's current value (a float for value, alpha and
    // single-axis tweens; the vector or colour for the others).
    TweenHandle& setOnUpdate(std::function<void(float)> fn);
    TweenHandle& setOnUpdateVector(std::function<void(const glm::vec3&)> fn);
    TweenHandle& setOnUpdateColor(std::function<void(const Color&)> fn);
    // Called when the delay is over and the tween starts moving.
    TweenHandle& setOnStart(std::function<void()> fn);
    // Called once, after the last pass has reached its end value.
    TweenHandle& setOnComplete(std::function<void()> fn);

    // Path tweens: face along the path, looking `lookAhead` of the whole path ahead (0..1).
    TweenHandle& setOrientToPath(bool orient = true);
    TweenHandle& setLookAhead(float share);

    TweenHandle& pause();
    TweenHandle& resume();
    // Stops the tween where it is; the completion callback does not run.
    void cancel();

private:
    std::uint64_t id_ = 0;
};

}  // namespace tl
