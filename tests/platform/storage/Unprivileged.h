#pragma once

// Read-only folders as a player meets them. Permission bits do not stop root, under which the
// suite may run (CI machines, containers), so the work runs in a forked child that first
// becomes "nobody" when it is root; as any other user the bits alone do it.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace storage_test {

constexpr uid_t kNobody = 65534;

// Hands `path` (and everything below it) to the user the child runs as, so that only the
// permission bits decide what it may do there.
inline void GiveToChild(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    std::error_code ec;
    [[maybe_unused]] int rc = ::chown(path.c_str(), kNobody, kNobody);
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec)) {
            rc = ::lchown(e.path().c_str(), kNobody, kNobody);
        }
    }
}

// Takes the write bits off the folder and the files in it (or puts them back).
inline void SetWritable(const std::filesystem::path& folder, bool writable) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto files = writable ? fs::perms(0644) : fs::perms(0444);
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec)) fs::permissions(e.path(), files, ec);
    }
    fs::permissions(folder, writable ? fs::perms(0755) : fs::perms(0555), ec);
}

// Runs `work` in a child process without root's powers; answers what `work` returned (its
// failures, empty when all went well), or why the child could not report.
inline std::string RunUnprivileged(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            report = "could not become nobody";
        } else {
            report = work();
        }
        const char* p = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child ended with status " + std::to_string(status) + ")";
    return report;
}

}  // namespace storage_test
