#pragma once

// The description of one career level, as the level designer fills it in. The level's
// reward thresholds are derived from it once, when its LevelData is created.
struct LevelInfo {
    // 1-based; copied into GlobalVariables::iCurrentLevel when the level starts.
    int _LevelNo = 1;
    // Time allowance in seconds (not used in endless mode).
    int _LevelSec = 0;
    // Station stops still to make, the last one included. Every stop subtracts one; the stop
    // that leaves it at 0 or below is the last station.
    int _LevelStop = 0;
    // Experience points for three stars.
    int _LevelMinRewards = 0;
    // Coins for three stars.
    int _LevelMaxRewards = 0;
};
