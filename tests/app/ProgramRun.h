#pragma once

// Runs a program the way a player's shell or a tool does: arguments, lines on stdin, stdout and
// stderr collected, a deadline, and optionally a look at the output as it arrives (to send a
// signal at a chosen moment).

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace app_test {

struct ProgramRun {
    std::vector<std::string> args;  // args[0] is the program
    std::string input;              // written to stdin at the start
    bool keepInputOpen = false;     // stdin stays open until the program ends
    std::string workingDirectory;   // empty: the test's own
    bool unprivileged = false;      // as root, run without root's power over permission bits
    double timeoutSeconds = 120.0;
    // Called with the process and all of stdout so far whenever more arrives.
    std::function<void(pid_t, const std::string& out)> watch;
};

struct ProgramResult {
    int exitCode = -1;  // -1 when it ended by a signal
    int signal = 0;
    bool timedOut = false;
    std::string out, err;
};

// In a child about to run a program as root: the program runs as root still, but without the
// powers that pass over permission bits (so a folder it does not own, made read-only, stays
// read-only to it). It keeps its user, so it can still reach a build folder only root may
// enter (a checkout in root's home, or under mktemp -d). Where the capabilities cannot be
// dropped (a container without them), it becomes "nobody" instead.
inline bool DropRootPowers() {
    // A program root starts gets the capabilities of the bounding and inheritable sets.
    bool dropped = true;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) dropped = dropped && ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0;
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (dropped && ::syscall(SYS_capget, &header, data) == 0) {
        for (auto& d : data) d.inheritable = 0;
        if (::syscall(SYS_capset, &header, data) == 0) return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

inline ProgramResult Run(const ProgramRun& run) {
    ProgramResult result;
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (!run.workingDirectory.empty() && ::chdir(run.workingDirectory.c_str()) != 0) ::_exit(126);
        if (run.unprivileged && ::geteuid() == 0 && !DropRootPowers()) ::_exit(126);
        std::vector<char*> argv;
        for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    for (std::size_t done = 0; done < run.input.size();) {
        const ssize_t n = ::write(in[1], run.input.data() + done, run.input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (!run.keepInputOpen) {
        ::close(in[1]);
        in[1] = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(run.timeoutSeconds);
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        if (fds[0].revents) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n > 0) {
                result.out.append(buf, static_cast<std::size_t>(n));
                if (run.watch) run.watch(pid, result.out);
            } else {
                outOpen = false;
            }
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(err[0], buf, sizeof buf);
            if (n > 0) result.err.append(buf, static_cast<std::size_t>(n));
            else errOpen = false;
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (in[1] >= 0) ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// The answer lines of an automation run.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    return lines;
}

}  // namespace app_test
