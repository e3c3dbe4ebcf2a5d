#include "support/FreshStart.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"

namespace test_support {
namespace {

// Every field of GlobalVariables a run can write (the preference key names are constant).
#define TL_GAME_GLOBALS(X)                                                                                         \
    X(mGameState) X(mCurrentScene) X(mCameraMode) X(mInsTrigger) X(mInsState) X(mInsSubState) X(sSceneToBeLoaded) \
    X(iVisibleLayer) X(iInvisibleLayer) X(iNextLevelToUnlock) X(iCurrentLevel) X(iTotalLevels)                     \
    X(iTotalTrainsAvalaiable) X(i_CurrentTrainSelected) X(i_CurrentTrainOppSelected) X(iMenuEnableIndex)          \
    X(isMultiPlayerMode) X(isEndlessMode) X(isSinglePlayerMode) X(isBackNavigation) X(LevelFailCoinsForVideo)      \
    X(loadScene) X(iRequiredCoinsForLevel6) X(iRequiredCoinsForLevel11) X(iRequiredCoinsForLevel16)                \
    X(iRequiredCoinsForLevel21) X(iRequiredCoinsForLevel26) X(iRequiredCoinsForLevel31) X(iRequiredCoinsForLevel36) \
    X(iRequiredCoinsForLevel41) X(iRequiredCoinsForLevel46) X(iRequiredStarsForLevel6) X(iRequiredStarsForLevel11) \
    X(iRequiredStarsForLevel16) X(iRequiredStarsForLevel21) X(iRequiredStarsForLevel26) X(iRequiredStarsForLevel31) \
    X(iRequiredStarsForLevel36) X(iRequiredStarsForLevel41) X(iRequiredStarsForLevel46)

struct Globals {
#define TL_FIELD(name) decltype(GlobalVariables::name) name = GlobalVariables::name;
    TL_GAME_GLOBALS(TL_FIELD)
#undef TL_FIELD
    GAME_STATE currentState = GameStates::currentState;
    GAME_STATE previousState = GameStates::previousState;
    GAME_STATE setToCurrentState = GameStates::SetToCurrentState;
    GameStates::CurrentState handler = GameStates::_currentState;
    // Where a test that picks no folder of its own keeps its store, pictures and files.
    std::filesystem::path dataFolder = tl::AppData::Folder();
};

std::optional<Globals>& Starting() {
    static std::optional<Globals> starting;
    return starting;
}

}  // namespace

void RememberTheStart() {
    if (!Starting()) Starting().emplace();
}

void StartAfresh() {
    if (!Starting()) return;
    const Globals& s = *Starting();
#define TL_RESTORE(name) GlobalVariables::name = s.name;
    TL_GAME_GLOBALS(TL_RESTORE)
#undef TL_RESTORE
    GameStates::currentState = s.currentState;
    GameStates::previousState = s.previousState;
    GameStates::SetToCurrentState = s.setToCurrentState;
    GameStates::_currentState = s.handler;
    // The game registers its scenes once at start-up; a scene a test before registered (a
    // level from its own folder, a stand-in page) is not one this test was given.
    for (const std::string& scene : tl::SceneManager::Names()) tl::SceneManager::Unregister(scene);
    tl::PlayerPrefs::AfterWrite = nullptr;
    tl::PlayerPrefs::Close();
    tl::AppData::SetFolder(s.dataFolder);
    // What earlier tests left in the data folder goes (a picture made there serves again
    // while its file is there); the folder itself stays for code that holds its path.
    std::error_code ec;
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(s.dataFolder, ec)) left.push_back(entry.path());
    for (const auto& path : left) std::filesystem::remove_all(path, ec);
}

#undef TL_GAME_GLOBALS

}  // namespace test_support
