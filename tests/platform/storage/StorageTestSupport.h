#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace storage_test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "trackline-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries whose name contains `part`.
    std::vector<std::string> Entries(const std::string& part = "") const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }

private:
    fs::path path_;
};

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
        if (::poll(&p, 1, 30000) <= 0) {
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

// Every test gets its own store in its own folder.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tl::PlayerPrefs::Open(StoreFile());
        logStart = tl::Log::LineCount();
    }
    void TearDown() override { tl::PlayerPrefs::Close(); }

    fs::path StoreFile() const { return folder / "prefs.sqlite3"; }
    void Reopen() {
        tl::PlayerPrefs::Close();
        tl::PlayerPrefs::Open(StoreFile());
    }
    bool Logged(std::string_view s) const { return tl::Log::Contains(s, logStart); }

    TempFolder folder;
    std::size_t logStart = 0;
};

}  // namespace storage_test
