#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Crash tests: kill a writer at a chosen moment and see what it left behind.
namespace test_support {

// Runs `work` in a forked child that reports progress by calling `report(n)`; the parent
// collects the reports, kills the child with SIGKILL `delayMicros` after `killAfter` reports
// have arrived, and returns every report the child managed to send, in order. The child
// never returns into the test runner: it leaves through _exit.
inline std::vector<int> RunAndKill(const std::function<void(const std::function<void(int)>& report)>& work,
                                   std::size_t killAfter, unsigned delayMicros = 0) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        work([out](int n) {
            if (::write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<int> reports;
    bool killed = false;
    std::string partial;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) {
            ADD_FAILURE() << "the child stopped reporting";
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[256];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;  // the child is gone and its end of the pipe closed
        partial.append(buf, static_cast<std::size_t>(n));
        while (partial.size() >= sizeof(int)) {
            int value;
            std::memcpy(&value, partial.data(), sizeof value);
            partial.erase(0, sizeof value);
            reports.push_back(value);
        }
        if (!killed && reports.size() >= killAfter) {
            if (delayMicros > 0) ::usleep(delayMicros);
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(killed) << "the child finished before it could be killed";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    return reports;
}

}  // namespace test_support
