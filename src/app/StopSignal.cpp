#include "app/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tl {
namespace {

std::atomic<int> g_signal{0};
int g_pipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "the handler must not take a lock");

void OpenPipe() {
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
}

void Drain() {
    if (g_pipe[0] < 0) return;
    char buf[64];
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
}

// Only what is safe inside a signal handler: an atomic store and a write to a pipe.
void Raise(int number) {
    const int saved = errno;
    g_signal.store(number);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

extern "C" void OnStopSignal(int number) {
    // A second signal should not wait for a shutdown that may be what hangs.
    std::signal(number, SIG_DFL);
    Raise(number);
}

}  // namespace

void StopSignal::Install() {
    OpenPipe();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking call returns and the loop looks again
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void StopSignal::Reset() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    g_signal.store(0);
    Drain();
}

bool StopSignal::Requested() { return g_signal.load() != 0; }
int StopSignal::Number() { return g_signal.load(); }

void StopSignal::Request(int signalNumber) {
    OpenPipe();
    Raise(signalNumber);
}

int StopSignal::WakeDescriptor() {
    OpenPipe();
    return g_pipe[0];
}

int StopSignal::ExitCode() { return Requested() ? 128 + Number() : 0; }

}  // namespace tl
