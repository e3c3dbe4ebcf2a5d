/*
 * Works out from two stored numbers, the unlocked count and the last gate opened, how far the
 * player may go. PlayableCount and GateAfter both build on NextShutGate.
 */
#include "menus/LevelGates.h"

#include <algorithm>

int LevelGates::NextShutGate(int openedGate) {
    for (int gate : kGateLevels)
        if (gate > openedGate) return gate;
    return 0;
}

int LevelGates::PlayableCount(int storedUnlocked, int openedGate) {
    int playable = std::clamp(storedUnlocked, 1, GlobalVariables::iTotalLevels);
    // With 8 levels unlocked and gate 1 stored, the first shut gate is 6 and the count drops to 5.
    if (const int gate = NextShutGate(openedGate); gate != 0) playable = std::min(playable, gate - 1);
    return playable;
}

std::optional<GlobalVariables::LevelGate> LevelGates::GateAfter(int playableCount, int openedGate) {
    const int gate = NextShutGate(openedGate);
    if (gate == 0 || gate > GlobalVariables::iTotalLevels || playableCount != gate - 1) return std::nullopt;
    return GlobalVariables::GateForUnlockedCount(playableCount);
}

bool LevelGates::GateWaiting(int storedUnlocked, int openedGate) {
    const int gate = NextShutGate(openedGate);
    return gate != 0 && gate <= GlobalVariables::iTotalLevels && storedUnlocked >= gate &&
           GateAfter(PlayableCount(storedUnlocked, openedGate), openedGate).has_value();
}

int LevelGates::InitialOpenedGate(int storedUnlocked) {
    int opened = 1;
    // The last match wins, as the gates ascend: 12 unlocked gives 11.
    for (int gate : kGateLevels)
        if (gate <= storedUnlocked) opened = gate;
    return opened;
}
