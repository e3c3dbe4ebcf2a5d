// The invitations reach the player from the level itself: a second after the level-complete
// pop-up of a level the configuration lists, the star rate pop-up opens over it.
#include <gtest/gtest.h>

#include <memory>

#include "level/StationTestFixture.h"
#include "progress/GameDataHandler.h"
#include "services/BaseData.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/rate/RatePopHandler.h"

namespace {

class LevelCompleteInvitationTest : public StationTest {
protected:
    bool RatePopUpOpen() const {
        RatePopHandler* handler = RatePopHandler::Instance();
        return handler && handler->RatePopObj && handler->RatePopObj->activeSelf();
    }
};

TEST_F(LevelCompleteInvitationTest, TheRatePopUpOpensASecondAfterTheLevelCompletePopUpOfAListedLevel) {
    PluginManager::EnsureCreated();
    GameDataHandler::EnsureCreated()->localGameDataPath = (folder / "GameData.dat").string();
    Frames(1);
    BaseData config;
    config.RatePopUp.isEnabled = true;
    config.RatePopUp.levelNumbers = {4};
    ServerDataHandler::Instance()->BaseData = std::make_unique<BaseData>(config);

    for (const int level : {3, 4}) {
        SCOPED_TRACE(level);
        tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", level);
        GlobalVariables::iCurrentLevel = level;
        gpm->scoring.OnLevelCompleted();
        Frames(54);  // 0.9 s
        EXPECT_FALSE(RatePopUpOpen());
        Frames(12);
        EXPECT_TRUE(Shown(gpm->screen._LevelComplete));
        EXPECT_EQ(RatePopUpOpen(), level == 4);
    }
}

}  // namespace
