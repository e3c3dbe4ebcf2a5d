#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/MainThreadQueue.h"

namespace {

using tl::MainThreadQueue;

// Four threads post while the game thread keeps running the queue: every entry runs once,
// each thread's entries in the order it posted them.
TEST(MainThreadQueue, EntriesFromFourThreadsRunOnceInOrderPerThread) {
    MainThreadQueue::Clear();
    constexpr int kThreads = 4;
    constexpr int kEach = 100000;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the game thread
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i) {
                if (i % 2) MainThreadQueue::Post([t, i, &seen] { seen[static_cast<std::size_t>(t)].push_back(i); });
                else MainThreadQueue::Post([t, &seen](const std::string& p) { seen[static_cast<std::size_t>(t)].push_back(std::stoi(p)); },
                                           std::to_string(i));
            }
        });
    }
    // The game thread's frames, while the posters post.
    std::size_t ran = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ran < static_cast<std::size_t>(kThreads * kEach) && std::chrono::steady_clock::now() < deadline) {
        ran += MainThreadQueue::RunPending();
    }
    for (auto& p : posters) p.join();
    ran += MainThreadQueue::RunPending();
    EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {
        // Both queues keep their own order; merged, each thread's odd and even entries each
        // stay in order, and each number appears once.
        const auto& s = seen[static_cast<std::size_t>(t)];
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        int lastOdd = -1, lastEven = -2;
        std::vector<bool> once(kEach, false);
        for (int v : s) {
            int& last = (v % 2) ? lastOdd : lastEven;
            EXPECT_GT(v, last) << "thread " << t;
            last = v;
            EXPECT_FALSE(once[static_cast<std::size_t>(v)]) << v << " ran twice";
            once[static_cast<std::size_t>(v)] = true;
        }
    }
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST(MainThreadQueue, ParameterEntriesRunFirstAndEntriesPostedWhileRunningWaitAFrame) {
    MainThreadQueue::Clear();
    std::vector<std::string> order;
    MainThreadQueue::Post([&] {
        order.push_back("plain");
        MainThreadQueue::Post([&] { order.push_back("posted while running"); });
    });
    MainThreadQueue::Post([&](const std::string& p) { order.push_back(p); }, "with parameter");
    MainThreadQueue::Post([] { throw std::runtime_error("a bad answer"); });
    MainThreadQueue::Post([&] { order.push_back("after a failing entry"); });
    EXPECT_EQ(MainThreadQueue::RunPending(), 4u);
    EXPECT_EQ(order, (std::vector<std::string>{"with parameter", "plain", "after a failing entry"}));
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(order.back(), "posted while running");
}

}  // namespace
