#pragma once

#include <array>
#include <optional>

#include "core/GlobalVariables.h"

// The gates between the career's blocks of five levels. Finishing a level raises the stored
// unlocked count past a gate as well; the gate itself is kept apart, as the level of the last
// gate the player opened (with stars, or with coins), and a level beyond the first gate still
// shut cannot be played whatever the count says.
class LevelGates {
public:
    LevelGates() = delete;

    // The levels each gate opens, in order; the last four lie past the career's 30 levels.
    static constexpr std::array<int, 9> kGateLevels{6, 11, 16, 21, 26, 31, 36, 41, 46};

    // The first gate still shut, 0 when every gate is open.
    static int NextShutGate(int openedGate);
    // How many levels can be played: the stored count, kept within 1 to 30 and short of the
    // first shut gate.
    static int PlayableCount(int storedUnlocked, int openedGate);
    // The gate standing right after the last playable level, with its price, when it is one
    // the career can open (the count is 5, 10, ... 25).
    static std::optional<GlobalVariables::LevelGate> GateAfter(int playableCount, int openedGate);
    // True when the player has finished the level before a shut gate, so that the gate should
    // offer itself as soon as level selection opens.
    static bool GateWaiting(int storedUnlocked, int openedGate);
    // The record of opened gates for a store that never kept one: gates the stored count
    // already passed stay passed (nothing the player reached is taken back), 1 when none.
    static int InitialOpenedGate(int storedUnlocked);
};
