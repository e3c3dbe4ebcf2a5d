// The full-screen ad as the player meets it, through the automation driver: Level1 left for
// home with an interstitial ready, the ad over the game, the level underneath out of reach,
// and the close button pressed by name.
#include <gtest/gtest.h>

#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "services/PluginManager.h"
#include "support/LevelDriverTest.h"

namespace {

class AdDriverTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::DesktopAdNetwork::ResetAll();
        tl::DesktopAdScreen::SetPictureFolder(folder);
        PluginManager::EnsureCreated();
    }
    void TearDown() override {
        tl::DesktopAdNetwork::ResetAll();
        tl::DesktopAdScreen::SetPictureFolder({});
        LevelDriverTest::TearDown();
    }
    void PauseAndTap(const char* button) {
        Ok({{"cmd", "click"}, {"name", "PauseButton"}});
        WaitState("Pause", 2);
        Ok({{"cmd", "click"}, {"name", button}});
    }
};

TEST_F(AdDriverTest, InterstitialCoversTheGameUntilClosed) {
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    Ok({{"cmd", "set"}, {"path", "PluginManager.isInternetAvailable"}, {"value", true}});
    Ok({{"cmd", "set"}, {"path", "PluginManager.DesktopAdNetworks"}, {"value", {{"VUNGLE", {{"loadDelay", 0.5}}}}}});
    EXPECT_EQ(Get("PluginManager.DesktopAdNetworks")["VUNGLE"]["result"], "fill");

    // A level that starts online asks for its interstitial; leaving it for home shows it.
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();
    EXPECT_EQ(Get("PluginManager.LoadedAd"), "VUNGLE");
    EXPECT_EQ(Get("DesktopAdScreen.open"), false);
    PauseAndTap("Home");
    Ok({{"cmd", "wait"}, {"for", {{"visible", "DesktopAdScreen"}}}, {"timeout", 2}});
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", tl::DesktopAdScreen::kNetworkName}})["text"], "VUNGLE");
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", tl::DesktopAdScreen::kCountdownName}})["visible"], true);
    EXPECT_EQ(Ok({{"cmd", "find"}, {"name", tl::DesktopAdScreen::kCloseName}})["visible"], false);

    // The game stands still under the ad, and what lies under it cannot be pressed: the
    // menu comes up beneath it, out of reach.
    Ok({{"cmd", "wait"}, {"for", {{"scene", "GameUI"}}}, {"timeout", 2}});
    EXPECT_EQ(tl::Time::timeScale(), 0.0f);
    const Json covered = Ask({{"cmd", "click"}, {"name", "BTN_PLAY"}});
    EXPECT_EQ(covered["ok"], false) << covered.dump();

    Ok({{"cmd", "wait"}, {"for", {{"visible", tl::DesktopAdScreen::kCloseName}}}, {"timeout", 3}});
    Ok({{"cmd", "click"}, {"name", tl::DesktopAdScreen::kCloseName}});
    EXPECT_EQ(Get("DesktopAdScreen.open"), false);
    EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    Ok({{"cmd", "click"}, {"name", "BTN_PLAY"}});
}

TEST_F(AdDriverTest, OfflineLevelShowsNothing) {
    // The default run: no connection, no configured network; leaving the level shows no ad.
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    DriveOff();
    PauseAndTap("Home");
    Ok({{"cmd", "wait"}, {"for", {{"scene", "GameUI"}}}, {"timeout", 3}});
    EXPECT_EQ(Get("DesktopAdScreen.open"), false);
    EXPECT_TRUE(tl::DesktopAdNetwork::Requests().empty());
}

}  // namespace
