#pragma once

#include <vector>

#include "core/LevelInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The level's record, on the object named "LevelData" of every level scene. The star
// thresholds and coin rewards are derived from the first LevelInfo when the component is
// created, and never again: retrying a level reloads its scene.
class LevelData : public tl::Component, public tl::LazySingleton<LevelData> {
public:
    // The level's description; only the first entry is read.
    std::vector<LevelInfo> _levelInfo;

    // Coins paid for one, two and three stars.
    int mi_CoinReward1 = 0;
    int mi_CoinReward2 = 0;
    int mi_CoinReward3 = 0;
    // Experience points needed for one, two and three stars.
    int mi_XPRequired1 = 0;
    int mi_XPRequired2 = 0;
    int mi_XPRequired3 = 0;

    // Derives the six values above from the first LevelInfo. A record without any entry
    // is a broken level: it is logged and every value stays 0.
    void CalculateRewardsForLevel();

    // A share of a reward, the way the thresholds have always been worked out: the product in
    // 32-bit floating point, rounded up to the next whole number.
    static int PartOfReward(int reward, float share);

    // The first LevelInfo, or nullptr when there is none.
    LevelInfo* FirstLevelInfo();

    void Awake() override;
};
