#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/GameEnumerations.h"
#include "core/PreferenceKeys.h"

// The game state that crosses scenes. Static members only: the values are set once when
// the process starts and keep whatever was last written through every scene load, retry
// and return to the menu. Nothing here is saved; progress goes to the preference store.
// The preference key names below (sSoundsString, sTotalUnlockedLevels, ... _sRatingCancel)
// are constant references into PreferenceKeys, the one table of stored keys: the familiar
// names keep working, but no run can change a key.
class GlobalVariables {
public:
    GlobalVariables() = delete;

    static inline eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
    static inline eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
    static inline e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;
    static inline e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
    static inline e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
    static inline e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
    // The loading scene loads this next; empty means it loads nothing.
    static inline std::string sSceneToBeLoaded = "GameUI";
    static inline const std::string& sSoundsString = PreferenceKeys::Sounds;
    static inline int iVisibleLayer = 0;
    static inline int iInvisibleLayer = 31;
    static inline const std::string& sTotalUnlockedLevels = PreferenceKeys::UnlockedLevels;
    static inline int iNextLevelToUnlock = 0;
    static inline int iCurrentLevel = 1;
    static inline int iTotalLevels = 30;
    static inline const std::string& sTotalTrainsUnlocked = PreferenceKeys::UnlockedTrains;
    static inline const std::string& sTrainsUnlockedString = PreferenceKeys::UnlockedTrainsText;
    static inline int iTotalTrainsAvalaiable = 5;
    static inline int i_CurrentTrainSelected = 0;
    static inline int i_CurrentTrainOppSelected = 1;
    static inline int iMenuEnableIndex = 0;
    static inline bool isMultiPlayerMode = false;
    static inline bool isEndlessMode = false;
    static inline bool isSinglePlayerMode = false;
    static inline bool isBackNavigation = true;
    static inline bool LevelFailCoinsForVideo = false;
    // Not the coin balance's key: the balance lives under PreferenceKeys::Coins.
    static inline const std::string& sTotalCoinsAvaliable = PreferenceKeys::UnusedCoins;
    static inline const std::string& sTotalScoreInGame = PreferenceKeys::LeaderboardScore;
    static inline const std::string& sTotalStarsGained = PreferenceKeys::TotalStars;
    // Prefix of the per-level best-stars keys; see StarsKeyForLevel.
    static inline const std::string& sStarsGainedInEachLevel = PreferenceKeys::StarsInLevelPrefix;
    static inline std::string loadScene = "FreeMode-Unlimited";

    // Coins and total stars asked for opening the next block of five levels.
    static inline int iRequiredCoinsForLevel6 = 10000;
    static inline int iRequiredCoinsForLevel11 = 25000;
    static inline int iRequiredCoinsForLevel16 = 50000;
    static inline int iRequiredCoinsForLevel21 = 100000;
    static inline int iRequiredCoinsForLevel26 = 150000;
    static inline int iRequiredCoinsForLevel31 = 200000;
    static inline int iRequiredCoinsForLevel36 = 250000;
    static inline int iRequiredCoinsForLevel41 = 300000;
    static inline int iRequiredCoinsForLevel46 = 350000;
    static inline int iRequiredStarsForLevel6 = 12;
    static inline int iRequiredStarsForLevel11 = 23;
    static inline int iRequiredStarsForLevel16 = 33;
    static inline int iRequiredStarsForLevel21 = 42;
    static inline int iRequiredStarsForLevel26 = 52;
    static inline int iRequiredStarsForLevel31 = 65;
    static inline int iRequiredStarsForLevel36 = 73;
    static inline int iRequiredStarsForLevel41 = 82;
    static inline int iRequiredStarsForLevel46 = 92;

    static inline const std::string& _sRatingString = PreferenceKeys::DoneWithRating;
    static inline const std::string& _sRatingCancel = PreferenceKeys::CancelRating;

    // A per-level key: the prefix followed by the level number in decimal, never padded
    // ("StarsGainedInEachLevel7", "StarsGainedInEachLevel12").
    static std::string LevelKey(std::string_view prefix, int level);
    // The key of the best stars earned in `level`.
    static std::string StarsKeyForLevel(int level);
    // The scene of a career level: "Level" followed by its number.
    static std::string LevelSceneName(int level);

    // A level gate: what it costs to open the level after the last unlocked one.
    struct LevelGate {
        int opensLevel = 0;
        int requiredCoins = 0;
        int requiredStars = 0;
    };
    // The gate in force at an unlocked-level count; gates stand at 5, 10, ... 45 only.
    // Reads the fields above, so a changed cost is seen at once.
    static std::optional<LevelGate> GateForUnlockedCount(int unlockedCount);
};
