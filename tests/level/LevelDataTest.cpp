/*
 * Checks how a level record turns its first entry's reward figures into three coin rewards and
 * three XP thresholds. The sums are done when the record wakes, so the helper fills the entry
 * inside an engine batch. Other tests cover rounding, extra or absent entries and the lookup of
 * the scene's record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/LevelData.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class LevelDataTest : public EngineTest {
protected:
    // The record as a scene builder makes it: filled before it wakes.
    LevelData* Make(int minRewards, int maxRewards) {
        // Holds back waking until the function returns. Without it the record would wake inside
        // AddComponent, with its list still empty.
        tl::Engine::Batch batch;
        auto* go = tl::GameObject::Create("LevelData");
        auto* data = go->AddComponent<LevelData>();
        LevelInfo info;
        info._LevelMinRewards = minRewards;
        info._LevelMaxRewards = maxRewards;
        data->_levelInfo.push_back(info);
        return data;
    }
};

TEST_F(LevelDataTest, DerivesCoinsAndThresholdsWhenCreated) {
    struct Case {
        int xp, coins;
        int c1, c2, c3, x1, x2, x3;
    };
    // The steps are 50%, 85% and 100%, rounded up. XP comes from _LevelMinRewards and coins from
    // _LevelMaxRewards.
    const Case cases[] = {
        {1500, 1000, 500, 850, 1000, 750, 1275, 1500},
        // Odd rewards round up: 3.5 -> 4, 5.95 -> 6.
        {7, 7, 4, 6, 7, 4, 6, 7},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "xp " << c.xp << " coins " << c.coins);
        LevelData* d = Make(c.xp, c.coins);
        EXPECT_EQ(d->mi_CoinReward1, c.c1);
        EXPECT_EQ(d->mi_CoinReward2, c.c2);
        EXPECT_EQ(d->mi_CoinReward3, c.c3);
        EXPECT_EQ(d->mi_XPRequired1, c.x1);
        EXPECT_EQ(d->mi_XPRequired2, c.x2);
        EXPECT_EQ(d->mi_XPRequired3, c.x3);
    }
}

// As a float 0.85 is slightly too large, so rounding up the double product would give 1276.
TEST_F(LevelDataTest, RoundsTheFloatProductNotTheExactOne) {
    // 1500 x 0.85 is a hair above 1275 in double precision; in float it is 1275 exactly.
    EXPECT_GT(std::ceil(1500.0 * static_cast<double>(0.85f)), 1275.0);
    EXPECT_EQ(LevelData::PartOfReward(1500, 0.85f), 1275);
    EXPECT_EQ(LevelData::PartOfReward(1000, 0.85f), 850);
}

TEST_F(LevelDataTest, OnlyTheFirstEntryCounts) {
    tl::Engine::Batch batch;
    auto* data = tl::GameObject::Create("LevelData")->AddComponent<LevelData>();
    data->_levelInfo.resize(2);
    data->_levelInfo[0]._LevelMaxRewards = 100;
    data->_levelInfo[1]._LevelMaxRewards = 900;
    // Called directly because the open batch keeps the record from waking.
    data->CalculateRewardsForLevel();
    EXPECT_EQ(data->mi_CoinReward3, 100);
}

TEST_F(LevelDataTest, ARecordWithoutEntriesIsLoggedAndPaysNothing) {
    auto* data = tl::GameObject::Create("LevelData")->AddComponent<LevelData>();
    EXPECT_TRUE(Logged("LevelData has no level entry"));
    EXPECT_EQ(data->mi_CoinReward3, 0);
    EXPECT_EQ(data->FirstLevelInfo(), nullptr);
}

// The first call finds nothing, and that result must not stick once a record exists.
TEST_F(LevelDataTest, InstanceFindsTheSceneRecordLazily) {
    EXPECT_EQ(LevelData::Instance(), nullptr);
    LevelData* d = Make(10, 10);
    EXPECT_EQ(LevelData::Instance(), d);
}

}  // namespace
