/*
 * Runs queued jobs on one worker thread, started by the first Add(), and lets the waiting thread
 * take jobs from the same queue. Wait() drains what is left, waits for the job the worker holds,
 * then logs failures and runs the follow-ups. One mutex guards the shared lists and is let go
 * around each job, so two jobs can run at once, one on each thread.
 */
#include "models/MeshJobs.h"

#include <exception>

#include "platform/scene/Log.h"

namespace tl {

// Wait() comes first so that no queued job or follow-up is dropped. The worker then finds
// stopping_ set and the queue empty and returns, which join() relies on.
MeshJobs::~MeshJobs() {
    Wait();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MeshJobs::Add(std::function<void()> job, std::shared_ptr<void> keep) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        if (keep) kept_.push_back(std::move(keep));
    }
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::exception& e) {
            // No thread to be had: the jobs run on this one when they are waited for.
            Log::Warning(std::string("Mesh jobs run on the scene's thread: ") + e.what());
        }
    }
    changed_.notify_all();
}

void MeshJobs::Then(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    then_.push_back(std::move(done));
}

void MeshJobs::Wait() {
    std::unique_lock lock(mutex_);
    // What the worker has not begun is run here meanwhile.
    while (!queue_.empty()) {
        auto job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("A mesh job failed: ") + e.what());
        }
        job = nullptr;
        lock.lock();
    }
    // An empty queue is not enough: the worker may still be inside a job it took, which running_
    // counts.
    changed_.wait(lock, [this] { return running_ == 0; });
    std::vector<std::shared_ptr<void>> kept;
    kept.swap(kept_);
    std::string failures;
    failures.swap(failures_);
    std::vector<std::function<void()>> then;
    // Taken out under the lock but run without it, so a follow-up may itself call Add() or Then()
    // without deadlock; what it gives to Then() is left for the next Wait().
    then.swap(then_);
    lock.unlock();
    if (!failures.empty()) Log::Error("A mesh job failed: " + failures);
    for (auto& done : then) {
        try {
            done();
        } catch (const std::exception& e) {
            Log::Error(std::string("A mesh job failed: ") + e.what());
        }
    }
}

void MeshJobs::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        std::string failure;
        try {
            job();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // Gone before the waiting thread may go on.
        job = nullptr;
        lock.lock();
        --running_;
        if (!failure.empty()) failures_ += (failures_.empty() ? "" : "; ") + failure;
        changed_.notify_all();
    }
}

}  // namespace tl
