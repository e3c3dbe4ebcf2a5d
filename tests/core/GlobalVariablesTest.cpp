/*
 * Checks the strings built for per-level preference keys and scene names, and the table of gates
 * that ask for coins and stars at certain unlocked counts.
 */
#include <gtest/gtest.h>

#include "core/GlobalVariables.h"

TEST(GlobalVariables, PerLevelKeysAreThePrefixAndTheUnpaddedNumber) {
    EXPECT_EQ(GlobalVariables::StarsKeyForLevel(12), "StarsGainedInEachLevel12");
    EXPECT_EQ(GlobalVariables::StarsKeyForLevel(7), "StarsGainedInEachLevel7");
    EXPECT_EQ(GlobalVariables::StarsKeyForLevel(30), "StarsGainedInEachLevel30");
    EXPECT_EQ(GlobalVariables::LevelKey("Qovra_StarLevel", 3), "Qovra_StarLevel3");
    EXPECT_EQ(GlobalVariables::LevelSceneName(1), "Level1");
    EXPECT_EQ(GlobalVariables::LevelSceneName(10), "Level10");
}

TEST(GlobalVariables, LevelGatesStandEveryFiveLevels) {
    struct Case {
        int unlocked, opens, coins, stars;
    };
    // First row: with 5 levels unlocked, the gate opens level 6 for 10000 coins and 12 stars.
    const Case gates[] = {{5, 6, 10000, 12},    {10, 11, 25000, 23},  {15, 16, 50000, 33},
                          {20, 21, 100000, 42}, {25, 26, 150000, 52}, {30, 31, 200000, 65},
                          {35, 36, 250000, 73}, {40, 41, 300000, 82}, {45, 46, 350000, 92}};
    for (const Case& c : gates) {
        SCOPED_TRACE(c.unlocked);
        auto gate = GlobalVariables::GateForUnlockedCount(c.unlocked);
        ASSERT_TRUE(gate.has_value());
        EXPECT_EQ(gate->opensLevel, c.opens);
        EXPECT_EQ(gate->requiredCoins, c.coins);
        EXPECT_EQ(gate->requiredStars, c.stars);
    }
    // 0 and 50 are multiples of five without a gate, so a bare remainder test would not do; the
    // gates run from 5 to 45. 4, 6 and 46 probe the neighbours of real gates.
    for (int notAGate : {0, 1, 4, 6, 29, 46, 50}) {
        EXPECT_FALSE(GlobalVariables::GateForUnlockedCount(notAGate).has_value()) << notAGate;
    }
}
