/*
 * Forms per-level key and scene names through one shared formatter, and looks up what the next
 * block of levels costs.
 */
#include "core/GlobalVariables.h"

std::string GlobalVariables::LevelKey(std::string_view prefix, int level) {
    return PreferenceKeys::ForLevel(prefix, level);
}

std::string GlobalVariables::StarsKeyForLevel(int level) {
    return LevelKey(sStarsGainedInEachLevel, level);
}

// Level 7 gives "Level7"; LevelFile::SceneName calls this too, so both agree on the name.
std::string GlobalVariables::LevelSceneName(int level) { return LevelKey("Level", level); }

std::optional<GlobalVariables::LevelGate> GlobalVariables::GateForUnlockedCount(int unlockedCount) {
    // Only an exact count matches: with the default costs, 5 gives level 6 at 10000 coins and 12
    // stars, while 4 or 6 gives no gate.
    switch (unlockedCount) {
        case 5: return LevelGate{6, iRequiredCoinsForLevel6, iRequiredStarsForLevel6};
        case 10: return LevelGate{11, iRequiredCoinsForLevel11, iRequiredStarsForLevel11};
        case 15: return LevelGate{16, iRequiredCoinsForLevel16, iRequiredStarsForLevel16};
        case 20: return LevelGate{21, iRequiredCoinsForLevel21, iRequiredStarsForLevel21};
        case 25: return LevelGate{26, iRequiredCoinsForLevel26, iRequiredStarsForLevel26};
        case 30: return LevelGate{31, iRequiredCoinsForLevel31, iRequiredStarsForLevel31};
        case 35: return LevelGate{36, iRequiredCoinsForLevel36, iRequiredStarsForLevel36};
        case 40: return LevelGate{41, iRequiredCoinsForLevel41, iRequiredStarsForLevel41};
        case 45: return LevelGate{46, iRequiredCoinsForLevel46, iRequiredStarsForLevel46};
        default: return std::nullopt;
    }
}
