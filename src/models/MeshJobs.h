#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl {

// Work that fills meshes while the scene goes on being built: run on one thread of its own,
// in the order given, and by the scene's thread too once it waits for them. A job touches only what it was handed (meshes made beforehand, on the
// scene's thread, whose contents it writes); nothing else may read those meshes until Wait()
// has returned. A job that throws leaves its meshes as far as they got and is logged by Wait().
class MeshJobs {
public:
    MeshJobs() = default;
    MeshJobs(const MeshJobs&) = delete;
    MeshJobs& operator=(const MeshJobs&) = delete;
    ~MeshJobs();

    // `keep` is held until the next Wait() and let go on the thread that waits: what a job
    // reads but must not be the last to own (a shared mesh whose end touches the scene's
    // bookkeeping).
    void Add(std::function<void()> job, std::shared_ptr<void> keep = {});
    // Run on the waiting thread once every job has run, in the order given: what only the
    // scene's thread may do with a job's results.
    void Then(std::function<void()> done);
    // Until every job given so far has run, running those not yet begun on this thread; then
    // what was given to Then().
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::string failures_;
    std::vector<std::shared_ptr<void>> kept_;
    std::vector<std::function<void()>> then_;
    std::thread worker_;
};

}  // namespace tl
