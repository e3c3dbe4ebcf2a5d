/*
 * Runs coroutines that wait on frames, clocks, predicates or other routines. An awaiter records in
 * the promise what the routine waits for, and Step later checks that record and resumes the
 * coroutine once the wait is over. A routine awaiting another holds it as its child, so Step works
 * down the chain and only the innermost one tests its wait.
 */
#include "platform/scene/Routine.h"

#include <exception>

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace tl {

// Logs the exception and lets it go no further, so it does not escape from resume() into the code
// stepping the routine.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in a routine");
    }
}

void Routine::Reset() {
    if (handle_) {
        Destroy(handle_);
        handle_ = {};
    }
}

void Routine::Destroy(Handle h) {
    if (!h) return;
    // The child handle lives in this promise, so it must be read and destroyed before the frame
    // goes.
    if (h.promise().child) Destroy(h.promise().child);
    h.destroy();
}

void Routine::Begin(Handle h) {
    h.promise().wait = Wait::None;
    h.resume();
}

bool Routine::await_suspend(Handle parent) {
    // Takes ownership from the Routine, then runs the child at once up to its first wait. If it is
    // still unfinished, the parent's promise owns it from here.
    Handle child = release();
    child.resume();
    if (child.promise().finished) {
        child.destroy();
        return false;  // carry on in the parent without waiting
    }
    parent.promise().child = child;
    parent.promise().wait = Wait::Child;
    return true;
}

namespace {

bool WaitOver(const Routine::promise_type& p, bool endOfFramePhase) {
    const std::int64_t frame = Time::frameCount();
    switch (p.wait) {
        // Tested before the frame check, so this wait can end in the same frame it began.
        case Routine::Wait::EndOfFrame: return endOfFramePhase;
        case Routine::Wait::Child: return false;
        default: break;
    }
    if (endOfFramePhase) return false;
    // Nothing resumes in the frame it suspended in.
    if (frame <= p.suspendFrame) return false;
    switch (p.wait) {
        case Routine::Wait::None:
        case Routine::Wait::NextFrame: return true;
        case Routine::Wait::Scaled: return Time::time() >= p.until;
        case Routine::Wait::Unscaled: return Time::unscaledTime() >= p.until;
        // An empty predicate keeps the routine waiting.
        case Routine::Wait::Until: return p.predicate && p.predicate();
        default: return false;
    }
}

}  // namespace

// Returns true while the routine still has work left.
bool Routine::Step(Handle h, bool endOfFramePhase) {
    auto& p = h.promise();
    if (p.finished) return false;
    if (p.wait == Wait::Child) {
        if (Step(p.child, endOfFramePhase)) return true;
        p.child.destroy();
        p.child = {};
        // Cleared before resuming, since the parent may record a new wait while it runs. It
        // continues in the same step in which its child finished.
        p.wait = Wait::None;
        h.resume();
        return !p.finished;
    }
    if (!WaitOver(p, endOfFramePhase)) return true;
    h.resume();
    return !p.finished;
}

namespace {
void Suspend(Routine::Handle h, Routine::Wait wait, double until = 0.0) {
    auto& p = h.promise();
    p.wait = wait;
    p.until = until;
    p.suspendFrame = Time::frameCount();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // The deadline is absolute: 2.5 seconds begun at time 10 ends once time reaches 12.5.
    Suspend(h, Routine::Wait::Scaled, Time::time() + static_cast<double>(seconds));
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Unscaled, Time::unscaledTime() + static_cast<double>(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::NextFrame); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, Routine::Wait::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Until);
    h.promise().predicate = predicate;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Until);
    // The lambda holds its own copy, so it does not depend on the awaiter's lifetime.
    auto pred = predicate;
    h.promise().predicate = [pred] { return !pred(); };
}

}  // namespace tl
