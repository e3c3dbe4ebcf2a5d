// Over the speed limit the driving screen says so in words, with the limit, and the banner
// goes once the train is back under it.
#include <gtest/gtest.h>

#include <string>

#include "support/LevelDriverTest.h"

namespace {

class SpeedWarningTest : public LevelDriverTest {
protected:
    Json Find(const std::string& name) { return Ok({{"cmd", "find"}, {"name", name}}); }
    void Advance(double seconds) { Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    double Speed() { return Get("TrainMovementScript.m_fTrainSpeed").get<double>(); }
    int Limit() { return Get("TrainMovementScript.m_iSpeedLimiterValue").get<int>(); }
    bool BannerShown() {
        const Json b = Find("SpeedWarning");
        return b["active"].get<bool>() && b["visible"].get<bool>();
    }
};

TEST_F(SpeedWarningTest, TheBannerShowsTheLimitWhileTheTrainIsOverIt) {
    Ok({{"cmd", "pref_set"}, {"key", "Qovra_TutorialDone"}, {"int", 1}});
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();
    Advance(0.2);
    EXPECT_FALSE(BannerShown());
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    Ok({{"cmd", "wait"}, {"for", {{"active", "SpeedWarning"}}}, {"timeout", 120}});
    EXPECT_GT(static_cast<int>(Speed()), Limit());
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Find("SpeedWarningText")["text"], "SLOW DOWN! LIMIT " + std::to_string(Limit()));
    EXPECT_EQ(Find("SpeedWarningWhy")["text"], "No XP above the limit");

    // Off the throttle and on the brake until the speed is within the limit again.
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
    Ok({{"cmd", "press"}, {"name", "Halt"}});
    for (int i = 0; i < 200 && static_cast<int>(Speed()) > Limit(); ++i) Advance(0.1);
    Ok({{"cmd", "release"}, {"name", "Halt"}});
    Advance(0.05);
    EXPECT_LE(static_cast<int>(Speed()), Limit());
    EXPECT_FALSE(BannerShown());
}

}  // namespace
