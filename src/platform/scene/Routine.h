#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace tl {

// Routines are C++20 coroutines returning Routine:
//
//   tl::Routine DoorRoutine() {
//       co_await tl::WaitForSeconds(0.5f);
//       ...
//   }
//   StartCoroutine(DoorRoutine());
//
// The engine resumes them after the frame's Update (or at the end of the frame for
// WaitForEndOfFrame). A routine may co_await another Routine; it continues when that one ends.
class Routine {
public:
    enum class Wait { None, NextFrame, Scaled, Unscaled, Until, EndOfFrame, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;
        std::int64_t suspendFrame = -1;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        bool finished = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().finished; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once up to its first wait; the awaiting routine then
    // waits until it has finished.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    // Runs the innermost waiting part if its wait is over. Returns true while unfinished.
    static bool Step(Handle h, bool endOfFramePhase);
    // Starts a fresh routine: runs it up to its first wait.
    static void Begin(Handle h);
    static void Destroy(Handle h);

private:
    void Reset();
    Handle handle_;
};

// What a routine can wait for.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace tl
