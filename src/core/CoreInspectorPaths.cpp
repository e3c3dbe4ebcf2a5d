#include "core/CoreInspectorPaths.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "platform/scene/Inspector.h"

namespace {

using nlohmann::json;

// Integers take whole numbers within range only: a fraction or an out-of-range number
// would otherwise be silently cut to some other value.
std::string ReadInt(const json& v, int& out) {
    if (!v.is_number()) return "expected a whole number";
    double d = v.get<double>();
    if (v.is_number_float() && std::trunc(d) != d) return "expected a whole number";
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        return "number out of range";
    }
    out = v.is_number_integer() ? static_cast<int>(v.get<long long>()) : static_cast<int>(d);
    return {};
}

// Enumerations take a value's name or its number; a number that names no value is refused
// so that a typo in a test set-up cannot leave the game in a state it never reaches.
template <class E>
std::string ReadEnum(const json& v, E& out) {
    if (v.is_string()) {
        auto e = tl::EnumFromString<E>(v.get<std::string>());
        if (!e) return "unknown name " + v.get<std::string>();
        out = *e;
        return {};
    }
    if (v.is_number_integer()) {
        long long n = v.get<long long>();
        for (const auto& [value, name] : tl::EnumNames<E>::values) {
            if (static_cast<long long>(value) == n) {
                out = value;
                return {};
            }
        }
        return "unknown value " + std::to_string(n);
    }
    return "expected a name or a number";
}

void Bind(const std::string& path, int* field) {
    tl::Inspector::Register(
        path, [field] { return json(*field); },
        [field](const json& v) { return ReadInt(v, *field); });
}

template <class E>
    requires tl::NamedEnum<E>
void Bind(const std::string& path, E* field) {
    tl::Inspector::Register(
        path, [field] { return json(tl::EnumToString(*field)); },
        [field](const json& v) { return ReadEnum(v, *field); });
}

void Bind(const std::string& path, bool* field) { tl::Inspector::Bind(path, field); }
void Bind(const std::string& path, std::string* field) { tl::Inspector::Bind(path, field); }
// Preference key names answer their key but refuse writes: a key changed at run time would
// read and write the player's progress under another name.
void Bind(const std::string& path, const std::string* key) {
    tl::Inspector::Register(path, [key] { return json(*key); });
}

}  // namespace

#define TL_GLOBAL(field) Bind("GlobalVariables." #field, &GlobalVariables::field)
#define TL_STATES(field) Bind("GameStates." #field, &GameStates::field)

void RegisterCoreInspectorPaths() {
    // Registering a path again replaces it with the same binding, so repeated calls
    // leave the same set of paths.
    TL_GLOBAL(mGameState);
    TL_GLOBAL(mCurrentScene);
    TL_GLOBAL(mCameraMode);
    TL_GLOBAL(mInsTrigger);
    TL_GLOBAL(mInsState);
    TL_GLOBAL(mInsSubState);
    TL_GLOBAL(sSceneToBeLoaded);
    TL_GLOBAL(sSoundsString);
    TL_GLOBAL(iVisibleLayer);
    TL_GLOBAL(iInvisibleLayer);
    TL_GLOBAL(sTotalUnlockedLevels);
    TL_GLOBAL(iNextLevelToUnlock);
    TL_GLOBAL(iCurrentLevel);
    TL_GLOBAL(iTotalLevels);
    TL_GLOBAL(sTotalTrainsUnlocked);
    TL_GLOBAL(sTrainsUnlockedString);
    TL_GLOBAL(iTotalTrainsAvalaiable);
    TL_GLOBAL(i_CurrentTrainSelected);
    TL_GLOBAL(i_CurrentTrainOppSelected);
    TL_GLOBAL(iMenuEnableIndex);
    TL_GLOBAL(isMultiPlayerMode);
    TL_GLOBAL(isEndlessMode);
    TL_GLOBAL(isSinglePlayerMode);
    TL_GLOBAL(isBackNavigation);
    TL_GLOBAL(LevelFailCoinsForVideo);
    TL_GLOBAL(sTotalCoinsAvaliable);
    TL_GLOBAL(sTotalScoreInGame);
    TL_GLOBAL(sTotalStarsGained);
    TL_GLOBAL(sStarsGainedInEachLevel);
    TL_GLOBAL(loadScene);
    TL_GLOBAL(iRequiredCoinsForLevel6);
    TL_GLOBAL(iRequiredCoinsForLevel11);
    TL_GLOBAL(iRequiredCoinsForLevel16);
    TL_GLOBAL(iRequiredCoinsForLevel21);
    TL_GLOBAL(iRequiredCoinsForLevel26);
    TL_GLOBAL(iRequiredCoinsForLevel31);
    TL_GLOBAL(iRequiredCoinsForLevel36);
    TL_GLOBAL(iRequiredCoinsForLevel41);
    TL_GLOBAL(iRequiredCoinsForLevel46);
    TL_GLOBAL(iRequiredStarsForLevel6);
    TL_GLOBAL(iRequiredStarsForLevel11);
    TL_GLOBAL(iRequiredStarsForLevel16);
    TL_GLOBAL(iRequiredStarsForLevel21);
    TL_GLOBAL(iRequiredStarsForLevel26);
    TL_GLOBAL(iRequiredStarsForLevel31);
    TL_GLOBAL(iRequiredStarsForLevel36);
    TL_GLOBAL(iRequiredStarsForLevel41);
    TL_GLOBAL(iRequiredStarsForLevel46);
    TL_GLOBAL(_sRatingString);
    TL_GLOBAL(_sRatingCancel);

    TL_STATES(currentState);
    TL_STATES(previousState);
    TL_STATES(SetToCurrentState);
    // A handler cannot be written from outside; reading tells whether one is set.
    tl::Inspector::Register("GameStates._currentState", [] {
        return GameStates::_currentState ? json(true) : json(nullptr);
    });
    // The states that have a handler, by name.
    tl::Inspector::Register("GameStates.States", [] {
        json names = json::array();
        for (const auto& [state, handler] : GameStates::States()) {
            names.push_back(tl::EnumToString(state));
        }
        return names;
    });
}

#undef TL_GLOBAL
#undef TL_STATES
