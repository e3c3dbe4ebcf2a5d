/*
 * Both Call forms post to the platform's one queue, and Update runs what is pending there, so
 * posted work waits for a frame.
 */
#include "services/MainThread.h"

#include <utility>

#include "platform/net/MainThreadQueue.h"

void MainThread::Call(std::function<void()> function) { tl::MainThreadQueue::Post(std::move(function)); }

void MainThread::Call(std::function<void(const std::string&)> call, std::string parameter) {
    tl::MainThreadQueue::Post(std::move(call), std::move(parameter));
}

void MainThread::Update() { tl::MainThreadQueue::RunPending(); }
