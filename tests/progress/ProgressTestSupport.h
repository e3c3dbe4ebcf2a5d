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

#include "core/GlobalVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/ProgressLinks.h"
#include "support/EngineFixture.h"

namespace progress_test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "trackline-progress-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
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

// Every test gets its own preference store, an empty world, the menu scene as a stub, the
// cross-scene values it may touch put back afterwards, and the toasts it caused.
class ProgressTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        savedMenuIndex = GlobalVariables::iMenuEnableIndex;
        savedSceneToLoad = GlobalVariables::sSceneToBeLoaded;
        tl::SceneManager::Register("GameUI", [] { tl::GameObject::Create("MenuRoot"); });
        ProgressLinks::ShowToast = [this](const std::string& m) { toasts.push_back(m); };
        ProgressLinks::TrainListChanged = [this] { ++trainListChanges; };
    }
    void TearDown() override {
        ProgressLinks::ShowToast = nullptr;
        ProgressLinks::TrainListChanged = nullptr;
        GlobalVariables::iMenuEnableIndex = savedMenuIndex;
        GlobalVariables::sSceneToBeLoaded = savedSceneToLoad;
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
    }

    // A new run of the game on the same stored data: every object gone, the store reopened.
    void Restart() {
        tl::Engine::Get().Reset();
        tl::PlayerPrefs::Close();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
    }

    TempFolder folder;
    std::vector<std::string> toasts;
    int trainListChanges = 0;
    int savedMenuIndex = 0;
    std::string savedSceneToLoad;
};

// Runs `work` in a forked child that calls `report(n)` after each step; the parent kills
// the child with SIGKILL as soon as `killAfter` reports have arrived and returns the
// reports it got. The child never returns into the test runner: it leaves through _exit.
inline std::vector<int> RunAndKill(const std::function<void(const std::function<void(int)>& report)>& work,
                                   std::size_t killAfter) {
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
        if (n <= 0) break;
        partial.append(buf, static_cast<std::size_t>(n));
        while (partial.size() >= sizeof(int)) {
            int value;
            std::memcpy(&value, partial.data(), sizeof value);
            partial.erase(0, sizeof value);
            reports.push_back(value);
        }
        if (!killed && reports.size() >= killAfter) {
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

}  // namespace progress_test
