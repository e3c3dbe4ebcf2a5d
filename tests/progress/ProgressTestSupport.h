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
#include "support/TempFolder.h"

namespace progress_test {

namespace fs = std::filesystem;

struct TempFolder : test_support::TempFolder {
    TempFolder() : test_support::TempFolder("trackline-progress") {}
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
