#include "level/LevelData.h"

#include <cmath>

#include "platform/scene/Log.h"

int LevelData::PartOfReward(int reward, float share) {
    // Kept in float on purpose: 1500 x 0.85 is 1275 in float but a hair above it in double,
    // and the thresholds players know were computed in float.
    const float product = static_cast<float>(reward) * share;
    return static_cast<int>(std::ceil(product));
}

LevelInfo* LevelData::FirstLevelInfo() { return _levelInfo.empty() ? nullptr : &_levelInfo.front(); }

void LevelData::CalculateRewardsForLevel() {
    const LevelInfo* info = FirstLevelInfo();
    if (!info) {
        tl::Log::Error("LevelData has no level entry; rewards stay 0");
        return;
    }
    mi_CoinReward1 = PartOfReward(info->_LevelMaxRewards, 0.5f);
    mi_CoinReward2 = PartOfReward(info->_LevelMaxRewards, 0.85f);
    mi_CoinReward3 = info->_LevelMaxRewards;
    mi_XPRequired1 = PartOfReward(info->_LevelMinRewards, 0.5f);
    mi_XPRequired2 = PartOfReward(info->_LevelMinRewards, 0.85f);
    mi_XPRequired3 = info->_LevelMinRewards;
}

void LevelData::Awake() { CalculateRewardsForLevel(); }
