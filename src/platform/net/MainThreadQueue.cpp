#include "platform/net/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "platform/scene/Log.h"

namespace tl {

std::mutex MainThreadQueue::callsLock_;
std::mutex MainThreadQueue::functionsLock_;
std::vector<MainThreadQueue::Call> MainThreadQueue::calls_;
std::vector<std::function<void()>> MainThreadQueue::functions_;

void MainThreadQueue::Post(std::function<void()> function) {
    std::lock_guard lock(functionsLock_);
    functions_.push_back(std::move(function));
}

void MainThreadQueue::Post(std::function<void(const std::string&)> call, std::string parameter) {
    std::lock_guard lock(callsLock_);
    calls_.push_back({std::move(call), std::move(parameter)});
}

namespace {

// A failing entry is logged and the rest still run: a bad answer never stops the frame loop.
template <class F>
void RunGuarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("MainThread: a queued call failed: ") + e.what());
    } catch (...) {
        Log::Error("MainThread: a queued call failed");
    }
}

}  // namespace

std::size_t MainThreadQueue::RunPending() {
    // Each queue is taken whole under its lock and run outside it, so a running entry may
    // post without waiting on itself.
    std::vector<Call> calls;
    {
        std::lock_guard lock(callsLock_);
        calls.swap(calls_);
    }
    for (Call& c : calls) RunGuarded([&] { if (c.call) c.call(c.parameter); });
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(functionsLock_);
        functions.swap(functions_);
    }
    for (auto& f : functions) RunGuarded([&] { if (f) f(); });
    return calls.size() + functions.size();
}

std::size_t MainThreadQueue::Pending() {
    std::size_t n = 0;
    {
        std::lock_guard lock(callsLock_);
        n += calls_.size();
    }
    std::lock_guard lock(functionsLock_);
    return n + functions_.size();
}

void MainThreadQueue::Clear() {
    {
        std::lock_guard lock(callsLock_);
        calls_.clear();
    }
    std::lock_guard lock(functionsLock_);
    functions_.clear();
}

}  // namespace tl
