#include <gtest/gtest.h>

#include "menus/LevelGates.h"

namespace {

// The stored count, the last gate opened, and what the player gets from them.
TEST(LevelGates, PlayableLevelsStopShortOfTheFirstShutGate) {
    struct Case {
        int stored, opened, playable, gateAfter;
        bool waiting;
    };
    const Case cases[] = {
        {0, 1, 1, 0, false},      // nothing stored yet: level 1 is always there
        {1, 1, 1, 0, false},
        {4, 1, 4, 0, false},
        {5, 1, 5, 6, false},      // level 5 open, not finished: the gate stands, nothing offered
        {6, 1, 5, 6, true},       // level 5 finished: the count passed the gate, which offers itself
        {12, 1, 5, 6, true},      // a count from levels finished past a shut gate still stops there
        {6, 6, 6, 0, false},      // opened: the block behind it plays
        {10, 6, 10, 11, false},
        {11, 6, 10, 11, true},
        {11, 11, 11, 0, false},
        {26, 21, 25, 26, true},
        {30, 26, 30, 0, false},   // the career's last block: no gate after level 30
        {30, 46, 30, 0, false},
        {99, 46, 30, 0, false},   // out-of-range counts are kept to the career
        {-5, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", opened " + std::to_string(c.opened));
        const int playable = LevelGates::PlayableCount(c.stored, c.opened);
        EXPECT_EQ(playable, c.playable);
        const auto gate = LevelGates::GateAfter(playable, c.opened);
        EXPECT_EQ(gate ? gate->opensLevel : 0, c.gateAfter);
        EXPECT_EQ(LevelGates::GateWaiting(c.stored, c.opened), c.waiting);
    }
}

TEST(LevelGates, EachGateAsksItsOwnStarsAndCoins) {
    struct Case {
        int opened, playable, level, stars, coins;
    };
    const Case cases[] = {
        {1, 5, 6, 12, 10000},      {6, 10, 11, 23, 25000},   {11, 15, 16, 33, 50000},
        {16, 20, 21, 42, 100000}, {21, 25, 26, 52, 150000},
    };
    for (const Case& c : cases) {
        const auto gate = LevelGates::GateAfter(c.playable, c.opened);
        ASSERT_TRUE(gate) << c.level;
        EXPECT_EQ(gate->opensLevel, c.level);
        EXPECT_EQ(gate->requiredStars, c.stars) << c.level;
        EXPECT_EQ(gate->requiredCoins, c.coins) << c.level;
    }
    // Gates 31 to 46 stand beyond the career's 30 levels and never ask anything.
    EXPECT_FALSE(LevelGates::GateAfter(30, 26));
}

TEST(LevelGates, AStoreWithoutARecordKeepsEveryGateItsCountPassed) {
    for (auto [stored, opened] : {std::pair{0, 1}, {1, 1}, {5, 1}, {6, 6}, {10, 6}, {11, 11}, {30, 26}})
        EXPECT_EQ(LevelGates::InitialOpenedGate(stored), opened) << stored;
}

}  // namespace
