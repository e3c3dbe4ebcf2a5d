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
#include "support/KillRunner.h"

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

using test_support::RunAndKill;

}  // namespace progress_test
