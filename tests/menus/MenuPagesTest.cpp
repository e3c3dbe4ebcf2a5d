// The menu scene as the game builds it, its buttons pressed through their pages' handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "menus/MenuPageHandler.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/MultiplayerSelectionHandler.h"
#include "menus/UIHandler.h"
#include "services/PluginManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "services/StartupChain.h"
#include "services/rewards/FillingAdNetwork.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Gives each test its own preference store and a freshly registered set of scenes, and puts back
// the process-wide state that the menu changes. The store opens before any scene can load and
// closes last, so it is still there while the base fixture tears the engine down.
class MenuPagesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        // These globals outlive a test, so they are copied before a test can write them. The
        // values fill Saved by position and must stay in the order of its fields.
        saved = {GlobalVariables::iMenuEnableIndex, GlobalVariables::isSinglePlayerMode, GlobalVariables::isEndlessMode};
        tl::SceneManager::ResetState();
        RegisterTrainTemplates();
        tl::RegisterMenuScenes();
    }
    void TearDown() override {
        rewards_test::ResetAdNetworks();
        tl::NativeCompanion::Reset();
        tl::SceneManager::ResetState();
        GlobalVariables::iMenuEnableIndex = saved.menuIndex;
        GlobalVariables::isSinglePlayerMode = saved.singlePlayer;
        GlobalVariables::isEndlessMode = saved.endless;
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
    }
    // The page index has to be set before the load, because the menu picks its first page from it.
    // A failed ASSERT returns from this helper only; the calling test carries on.
    void OpenMenu(int page) {
        GlobalVariables::iMenuEnableIndex = page;
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
        Frames(1);
    }
    // Presses a button of the page on show as a click would reach its handler, and lets the
    // click delay and a load delay pass.
    void Press(const std::string& name) {
        tl::Button* button = nullptr;
        // Several pages have buttons of the same name, such as BTN_BACK and TEX_COINS_PLUS, so
        // only one that is active in the hierarchy counts. If more than one matches, the last one
        // found is pressed.
        for (tl::Button* b : tl::Engine::Get().FindObjectsOfType<tl::Button>())
            if (b->gameObject()->name == name && b->gameObject()->activeInHierarchy()) button = b;
        ASSERT_NE(button, nullptr) << name;
        button->Click();
        Frames(40);
    }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // Taking the record also empties it, so each call returns the messages shown since the
        // last take. Other native calls in the record are dropped along with it.
        for (const tl::NativeCall& c : tl::NativeCompanion::TakeRecord())
            if (c.method == "showMessage") out.push_back(c.args.at(0));
        return out;
    }

    test_support::TempFolder folder{"trackline-menu-pages"};
    struct Saved {
        int menuIndex;
        bool singlePlayer, endless;
    } saved{};
};

// One button press and what must follow. A loadLine that isn't empty decides the check by itself
// and pageAfter is then not read: {3, "BTN_ENDLESS", -1, ...} looks for the log line, while {0,
// "BTN_PLAY", 3, ""} expects page 3 within the same scene.
struct ButtonCase {
    int page;
    const char* button;
    int pageAfter;         // -1: the page stays
    const char* loadLine;  // what the log says is loaded, or ""
};

class MenuButtons : public MenuPagesTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtons, LeadWhereTheyShould) {
    const ButtonCase& p = GetParam();
    OpenMenu(p.page);
    Press(p.button);
    if (*p.loadLine) {
        // Whether the next scene really replaces the menu depends on which scenes other tests
        // have registered in this process; the request is what the button owes.
        EXPECT_TRUE(Logged(p.loadLine)) << p.loadLine;
        // The handler is gone if the next scene has replaced the menu. If the menu is still there,
        // asking for a scene must not have turned its page.
        if (UIHandler::Instance()) {
            EXPECT_EQ(UIHandler::Instance()->currentPage, p.page);
        }
    } else {
        ASSERT_NE(UIHandler::Instance(), nullptr);
        EXPECT_EQ(UIHandler::Instance()->currentPage, p.pageAfter < 0 ? p.page : p.pageAfter);
        EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "GameUI");
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuPages, MenuButtons,
    ::testing::Values(ButtonCase{0, "BTN_PLAY", 3, ""}, ButtonCase{0, "BTN_STORE", 2, ""}, ButtonCase{0, "BTN_SETTING", 1, ""},
                      ButtonCase{3, "BTN_BACK", 0, ""}, ButtonCase{3, "TEX_COINS_PLUS", 2, ""},
                      ButtonCase{3, "BTN_RACE_TRACKS", 4, ""}, ButtonCase{3, "BTN_ENDLESS", -1, "Menu: loading TrainSelectionPage"},
                      ButtonCase{3, "BTN_MULTIPLAYER", -1, "Menu: loading TrainSelectionPage"}, ButtonCase{4, "BTN_BACK", 3, ""},
                      ButtonCase{4, "TEX_COINS_PLUS", 2, ""}, ButtonCase{4, "BTN_2", -1, "Menu: loading Multiplayer_Scenes"},
                      ButtonCase{2, "BTN_BACK", 0, ""}, ButtonCase{1, "BTN_BACK", 0, ""}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) {
        // The page number keeps the names apart, as BTN_BACK is pressed on four pages:
        // Page3_BTN_BACK and Page4_BTN_BACK. GoogleTest needs unique names made of letters, digits
        // and underscores.
        return "Page" + std::to_string(info.param.page) + "_" + info.param.button;
    });

TEST_F(MenuPagesTest, TheModeButtonsChooseCareerOrRaceBeforeTrainSelectionLoads) {
    for (const auto& [button, career] : std::vector<std::pair<std::string, bool>>{{"BTN_ENDLESS", true}, {"BTN_MULTIPLAYER", false}}) {
        SCOPED_TRACE(button);
        // Both flags start at the opposite of what is checked later, so a button that leaves them
        // alone fails. For the career button the endless flag is not checked.
        GlobalVariables::isSinglePlayerMode = !career;
        GlobalVariables::isEndlessMode = true;
        OpenMenu(UIHandler::kModeSelectionPage);
        // Both rounds load the same scene and log the same line. Searching only from this count on
        // keeps the second round from passing on the first round's line.
        const std::size_t before = tl::Log::LineCount();
        Press(button);
        EXPECT_EQ(GlobalVariables::isSinglePlayerMode, career);
        if (!career) {
            EXPECT_FALSE(GlobalVariables::isEndlessMode);
        }
        EXPECT_TRUE(tl::Log::Contains("Menu: loading TrainSelectionPage", before));
    }
}

TEST_F(MenuPagesTest, AServiceThatCannotActYetShowsNoButton) {
    OpenMenu(UIHandler::kMainPage);
    // The expected state is asked of PluginManager, the same source for every service button, so
    // the test holds whichever services can act in this build. The gift button depends on none of
    // them.
    const std::pair<const char*, bool> buttons[] = {{"BTN_ACHIEVEMENT", PluginManager::CanShowAchievements()},
                                                    {"BTN_LEADERBOARD", PluginManager::CanShowLeaderboards()},
                                                    {"BTN_MORE_GAMES", PluginManager::CanOpenMoreGames()},
                                                    {"BTN_RATEUS", PluginManager::CanRate()},
                                                    {"BTN_GIFT", true}};
    for (const auto& [name, shown] : buttons) {
        // Stays false when no such button is found, so a button that is missing and one that is
        // hidden both count as not shown.
        bool found = false;
        for (tl::Button* b : tl::Engine::Get().FindObjectsOfType<tl::Button>())
            if (b->gameObject()->name == name) found = b->gameObject()->activeInHierarchy();
        EXPECT_EQ(found, shown) << name;
    }
}

TEST_F(MenuPagesTest, TheGiftPanelOpensAndClosesAndTheCoinLabelsFollowTheBalance) {
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 3170);
    OpenMenu(UIHandler::kMainPage);
    MenuPageHandler* main = MenuPageHandler::Instance();
    EXPECT_FALSE(main->giftbox->activeSelf());
    Press("BTN_GIFT");
    EXPECT_TRUE(main->giftbox->activeSelf());
    Press("BTN_GIFTCLOSE");
    EXPECT_FALSE(main->giftbox->activeSelf());
    // The balance is written straight to the store and the page isn't told, so the label can only
    // reach 3200 by reading it again in the next frame.
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 3200);
    Frames(1);
    EXPECT_EQ(main->totalCoins->text, "3200") << "every frame";
    Press("BTN_PLAY");
    EXPECT_EQ(ModeSelectionHandler::Instance()->totalCoins->text, "3200");
}

TEST_F(MenuPagesTest, TheGiftPanelsVideoPaysFiveHundredCoinsOnceWatched) {
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 100);
    // The network has to be in place before the menu opens, because the page asks for its video as
    // it opens.
    rewards_test::UseFillingNetwork();
    OpenMenu(UIHandler::kMainPage);
    Frames(60);  // the video asked for as the page opened has loaded
    Press("BTN_GIFT");
    // Drops the calls recorded so far, so that Toasts() below sees only what the video and its
    // payment show.
    tl::NativeCompanion::TakeRecord();
    Press("BTN_WATCH_VIDEO");
    ASSERT_TRUE(tl::DesktopAdScreen::IsOpen()) << "the video plays";
    // The limit of 600 frames ends the loop even if the video never closes, so the test fails at a
    // check and doesn't hang.
    for (int i = 0; i < 600 && tl::DesktopAdScreen::IsOpen(); ++i) Frames(1);
    Frames(3);  // the payment runs from the main-thread queue
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable", 0), 600);
    EXPECT_EQ(MenuPageHandler::Instance()->totalCoins->text, "600");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Congratulations! 500 coins added successfully"}));
    // Leaves time for a second payment to turn up. The balance went from 100 to 600 and must stay
    // there, with one video shown.
    Frames(120);
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable", 0), 600) << "paid once";
    EXPECT_EQ(rewards_test::VideosShown(), 1);
}

TEST_F(MenuPagesTest, WithThePackagedConfigurationTheGiftPanelsVideoAnswersAtOnce) {
    // No network is configured: the player hears why at once, whether online or not.
    for (const auto& [online, toast] :
         std::vector<std::pair<bool, std::string>>{{false, "Network Not Available"}, {true, "Please Wait Ad Loading"}}) {
        SCOPED_TRACE(online ? "online" : "offline");
        tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 100);
        PluginManager::EnsureCreated();
        OpenMenu(UIHandler::kMainPage);
        // Set by hand after the menu has opened, so the expected toast doesn't depend on whether
        // the machine running the test is online.
        StartupChain::Instance()->isInternetAvailable = online;
        Press("BTN_GIFT");
        tl::NativeCompanion::TakeRecord();
        Press("BTN_WATCH_VIDEO");
        // Compares the whole list, so a second toast fails as surely as a wrong one.
        EXPECT_EQ(Toasts(), (std::vector<std::string>{toast}));
        EXPECT_FALSE(tl::DesktopAdScreen::IsOpen());
        EXPECT_TRUE(MenuPageHandler::Instance()->giftbox->activeSelf()) << "the offer stays open";
        EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable", 0), 100);
    }
}

}  // namespace
