#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tl {

// How answers from other threads (web requests, outside libraries) reach the game: any thread
// posts, the game thread runs what was posted once per frame. Two queues, each behind its own
// lock: entries that carry a text parameter run first, then the plain ones, each oldest first.
// An entry posted while the queue runs waits for the next frame, so a callback that posts
// again cannot keep a frame from ending.
class MainThreadQueue {
public:
    static void Post(std::function<void()> function);
    static void Post(std::function<void(const std::string&)> call, std::string parameter);

    // Game thread only. Returns how many entries ran.
    static std::size_t RunPending();
    // Entries waiting in both queues.
    static std::size_t Pending();
    // Drops every waiting entry (tests, fresh starts).
    static void Clear();

private:
    struct Call {
        std::function<void(const std::string&)> call;
        std::string parameter;
    };
    static std::mutex callsLock_;
    static std::mutex functionsLock_;
    static std::vector<Call> calls_;
    static std::vector<std::function<void()>> functions_;
};

}  // namespace tl
