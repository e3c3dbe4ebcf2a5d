/*
 * Plays the level selection page as a user would, with clicks, keys and touches sent through the
 * automation driver, and checks what it shows, stores and opens next. The tests that need progress
 * write it into PlayerPrefs before loading the page, since the locks, stars and gate under test
 * are read from there. Time passes only when a test asks for it, so each press is followed by a
 * wait before the state is read. The coin, lock and gate tests also press twice or call the
 * handler directly, to show that the rules hold without the buttons' help.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/LevelSelectionHandler.h"
#include "platform/ui/Image.h"
#include "scenes/menus/MenuSceneFixture.h"

namespace {

using tl::PlayerPrefs;

class LevelSelectionSceneTest : public MenuSceneTest {
protected:
    // Call this before Load. The two values limit each other: Progress(6, 1) counts six levels as
    // unlocked, but with gate 6 unopened only five of them can be played.
    void Progress(int unlocked, int openedGate) {
        PlayerPrefs::SetInt("UnloackedLevelsCount", unlocked);
        PlayerPrefs::SetInt("OpenedLevelGate", openedGate);
    }
    // Both keys get the same value because the page uses them for different things: the marks on a
    // level come from "Qovra_StarLevel<n>", the total from "StarsGainedInEachLevel<n>". Writing
    // one alone would make marks and total disagree.
    void Stars(int level, int best) {
        PlayerPrefs::SetInt("StarsGainedInEachLevel" + std::to_string(level), best);
        PlayerPrefs::SetInt("Qovra_StarLevel" + std::to_string(level), best);
    }
    // Asked for anew at each use, so that no test holds a handler across a Load, which builds the
    // page again.
    LevelSelectionHandler* Handler() { return LevelSelectionHandler::Instance(); }
    // The state arrives as the name of the enum value, such as "Levels", so the tests compare
    // text.
    std::string PopUp() { return Ask({{"cmd", "get"}, {"path", "LevelSelectionHandler.mPopUpState"}})["value"]; }
};

// Nothing is written beforehand: the fixture's store is a new file, so the 1s read below must have
// been recorded by the page itself.
TEST_F(LevelSelectionSceneTest, AFirstVisitOpensLevelOneOnlyAndRecordsTheCount) {
    Load("LevelSelectionPage");
    EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenedLevelGate", 0), 1);
    EXPECT_EQ(PopUp(), "Levels");
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::LevelSelection);
    EXPECT_FALSE(ChildActive("Level1", "Lock"));
    for (int level = 2; level <= 30; ++level) EXPECT_TRUE(ChildActive("Level" + std::to_string(level), "Lock")) << level;
    // A gate's marker stands before every fifth level, starting with 6. The markers run on to 46
    // although the strip's levels end at 30.
    for (int gate : {6, 11, 16, 21, 26, 31, 36, 41, 46}) EXPECT_NE(tl::GameObject::Find("UnlockLevel" + std::to_string(gate)), nullptr);
}

// Each open level shows the one mark of its best stars from "Qovra_StarLevel<n>"; locked
// levels show none whatever is stored, and the star total is summed again from the
// "StarsGainedInEachLevel<n>" keys.
TEST_F(LevelSelectionSceneTest, StarsShownPerLevelComeFromTheStoredKeys) {
    // Levels 1 to 4 are open, which leaves level 5 as the locked one.
    Progress(4, 1);
    struct Case {
        int level, stored, shown;
        bool locked;
    };
    // Level 5 has three stars stored but must show none, because it is locked. Level 3 is open
    // with nothing earned, so it shows no mark either.
    const Case cases[] = {{1, 3, 3, false}, {2, 1, 1, false}, {3, 0, 0, false}, {4, 2, 2, false}, {5, 3, 0, true}};
    for (const Case& c : cases) Stars(c.level, c.stored);
    // A wrong total on purpose: the 9 expected at the end can only come from adding the levels up
    // again.
    PlayerPrefs::SetInt("TotalStarsGainedInAllLevels", 99);
    Load("LevelSelectionPage");
    for (const Case& c : cases) {
        const std::string button = "Level" + std::to_string(c.level);
        // The marks are alternatives, not a row that fills up: two stars light "Stars2" alone.
        // When shown is 0 no mark matches, so all three must be off.
        for (int mark = 1; mark <= 3; ++mark)
            EXPECT_EQ(ChildActive(button, "Stars" + std::to_string(mark)), mark == c.shown) << button << " mark " << mark;
        EXPECT_EQ(ChildActive(button, "Lock"), c.locked) << button;
    }
    // The sum is 9 and includes the 3 of locked level 5: a lock hides the stars but does not take
    // them out of the total.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels", 0), 3 + 1 + 0 + 2 + 3);
}

// The screens shown with Level1 alone, whatever the game ships besides.
class OnlyTheFirstLevelTest : public LevelSelectionSceneTest {
protected:
    // The fixture's SetUp calls this while it registers the levels. By then the temporary folder
    // exists, and the virtual call reaches this version.
    std::filesystem::path LevelFolder() override {
        const std::filesystem::path levels = folder.path() / "levels";
        std::filesystem::create_directories(levels);
        // The qualified call names the game's own folder; an unqualified one would call this
        // method again without end. Overwriting lets the method run more than once in a test.
        std::filesystem::copy_file(LevelSelectionSceneTest::LevelFolder() / "Level1.json", levels / "Level1.json",
                                   std::filesystem::copy_options::overwrite_existing);
        return levels;
    }
};

// Only Level1 exists: the open levels without a scene say so and never open their details.
TEST_F(OnlyTheFirstLevelTest, LevelsWithoutAScenePromiseThemselvesAndStayShut) {
    // Three levels are unlocked but only the first has a file, so levels 2 and 3 are open and yet
    // have nothing to start.
    Progress(3, 1);
    Load("LevelSelectionPage");
    EXPECT_FALSE(ChildActive("Level1", "ComingSoon"));
    EXPECT_TRUE(ChildActive("Level2", "ComingSoon"));
    EXPECT_TRUE(ChildActive("Level3", "ComingSoon"));
    EXPECT_FALSE(ChildActive("Level4", "ComingSoon")) << "a locked level shows its lock instead";
    Ok({{"cmd", "click"}, {"name", "Level2"}});
    Seconds(1.5);
    EXPECT_EQ(PopUp(), "Levels");
    // 0 means that no level was chosen: the press on level 2 stopped at the notice.
    EXPECT_EQ(Handler()->chosenLevel, 0);
    EXPECT_TRUE(Logged("Level 2 is coming soon"));
    const Json notice = Ask({{"cmd", "find"}, {"name", "MessageText"}});
    EXPECT_EQ(notice["text"], "Level 2 is coming soon");
    EXPECT_EQ(notice["visible"], true);
}

TEST_F(LevelSelectionSceneTest, TheDetailsShowTheLevelAndPlayGoesThroughTheLoadingPage) {
    // The details name the selected train, so it is fixed here; "City Shuttle" below is train 0.
    GlobalVariables::i_CurrentTrainSelected = 0;
    Load("LevelSelectionPage");
    Ok({{"cmd", "click"}, {"name", "Level1"}});
    Ok({{"cmd", "wait"}, {"for", {{"active", "LevelDetailsPopUp"}}}, {"timeout", 3}});
    // The wait ends as soon as the pop-up is active; this gives it time to finish opening before
    // its state and texts are read.
    Seconds(0.6);
    EXPECT_EQ(PopUp(), "LevelDetails");
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "LevelNo"}})["text"], "Level  1");
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "StopsText"}})["text"], "2");
    // Level 1 allows 360 seconds, shown as six minutes.
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "TimerText"}})["text"], "06:00");
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "TrainName"}})["text"], "City Shuttle");
    EXPECT_EQ(Handler()->TrainSelected->sprite, "") << "no renderer, no train picture: the title says it";
    EXPECT_NE(Handler()->ThemeSelected->sprite.find("plains.png"), std::string::npos) << Handler()->ThemeSelected->sprite;

    // Escape closes the details; Enter on the strip opens them again, and on the details plays.
    Key("escape");
    Seconds(1.2);
    EXPECT_EQ(PopUp(), "Levels");
    Key("return");
    Seconds(1.6);
    EXPECT_EQ(PopUp(), "LevelDetails");
    Ok({{"cmd", "click"}, {"name", "Play"}});
    Seconds(0.1);
    EXPECT_EQ(Scene(), "LoadingPage");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level1");
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel_Playerpref", 0), 1);
}

// However the screen is pressed, a level past the unlocked count never starts.
TEST_F(LevelSelectionSceneTest, ALockedLevelCannotBeStartedByAnyPresses) {
    // Level 2 as if it existed, so that only the lock stands in its way.
    tl::SceneManager::Register("Level2", [] {});
    Progress(1, 1);
    Load("LevelSelectionPage");
    Ok({{"cmd", "click"}, {"name", "Level2"}});
    Seconds(1.5);
    EXPECT_EQ(PopUp(), "Levels");
    EXPECT_TRUE(Logged("Level 2 is locked"));
    // Click is used and not Ok because a refusal is the right answer here, and Ok would report it
    // as a failure.
    EXPECT_FALSE(Click("Play")["ok"]) << "the details are not open";
    // The same attempt by keyboard: move along the strip to the locked level, then confirm it.
    Key("right");
    Key("return");
    Seconds(1.5);
    EXPECT_EQ(PopUp(), "Levels");
    // Straight to the dispatcher, in every page state, with the level written from outside.
    GlobalVariables::iCurrentLevel = 2;
    // Nine calls that pass by the buttons altogether. The state is forced before each group, so
    // the refusal has to come from the unlocked count and not from a pop-up being shut.
    for (auto state : {e_POPUP_STATE::Levels, e_POPUP_STATE::LevelDetails, e_POPUP_STATE::None}) {
        Handler()->mPopUpState = state;
        for (const char* name : {"Level2", "Play", "Buy5False"}) Handler()->OnButtonClick(name);
    }
    // Long enough for a delayed scene change to show itself before the scene is checked.
    Seconds(2.0);
    EXPECT_EQ(Scene(), "LevelSelectionPage");
    // The store began empty, so 0 shows that no level number was recorded as the one to play.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel_Playerpref", 0), 0);
    tl::SceneManager::Unregister("Level2");
}

TEST_F(LevelSelectionSceneTest, LevelNumbersOutsideTheCareerAreIgnored) {
    // Two numbers below the first level and two above the last, 30, left behind as if by another
    // scene.
    for (int start : {0, -4, 31, 1000}) {
        SCOPED_TRACE("entered with level " + std::to_string(start));
        GlobalVariables::iCurrentLevel = start;
        Load("LevelSelectionPage");
        // The names cover zero, one past the end, a negative number, a number too large for an
        // int, a letter, no number at all, a space before the digit, and a name shorter than
        // "Level" itself. None may choose a level.
        for (const char* name : {"Level0", "Level31", "Level-3", "Level99999999999999", "LevelX", "Level", "Level 1", "Lev"})
            Handler()->OnButtonClick(name);
        Seconds(1.5);
        EXPECT_EQ(PopUp(), "Levels");
        EXPECT_EQ(Handler()->chosenLevel, 0);
        EXPECT_EQ(Scene(), "LevelSelectionPage");
    }
    EXPECT_EQ(LevelSelectionHandler::LevelNumberOf("Level12"), 12);
    // 125 seconds are two minutes and five seconds. Both parts are padded to two digits, so times
    // under a minute keep a "00".
    EXPECT_EQ(LevelSelectionHandler::FormatTime(125), "02:05");
    EXPECT_EQ(LevelSelectionHandler::FormatTime(59), "00:59");
    EXPECT_EQ(LevelSelectionHandler::FormatTime(600), "10:00");
}

// After level 5 the gate offers itself: enough stars open it for nothing; coins open it once;
// with neither it stays shut and the coin page is offered.
TEST_F(LevelSelectionSceneTest, TheGateOpensWithStarsOrCoinsAndOtherwiseStaysShut) {
    struct Case {
        const char* name;
        int stars, coins;
        const char* press;
        bool opens;
        int coinsAfter;
    };
    // The gate asks for 12 stars or 10000 coins. Stars are not spent, so the 500 coins stay; coins
    // are, so 12000 becomes 2000. The two failing cases are one short each, 11 stars and 9999
    // coins, and hold plenty or nothing of the other kind.
    const Case cases[] = {
        {"stars", 12, 500, "UnlockUsingStars", true, 500},
        {"coins", 3, 12000, "UnlockUsingCoins", true, 2000},
        {"too few stars", 11, 50000, "UnlockUsingStars", false, 50000},
        {"too few coins", 0, 9999, "UnlockUsingCoins", false, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the gate and the coins of the case before, which would otherwise leave the gate
        // open.
        PlayerPrefs::DeleteAll();
        // Level 6 is unlocked by count but its gate is not open, which is what makes the pop-up
        // offer itself on entry.
        Progress(6, 1);
        for (int level = 1; level <= 5; ++level) Stars(level, 0);
        // Deals the stars out three to a level, with the rest on the last one: 11 become 3, 3, 3
        // and 2 on levels 1 to 4. Five levels hold 15 at most.
        for (int level = 1, left = c.stars; left > 0; ++level, left -= 3) Stars(level, std::min(3, left));
        PlayerPrefs::SetInt("PlayerPref", -1);  // seeded already: keep these coins
        PlayerPrefs::SetInt("sTotalCoinsAvaliable", c.coins);
        // Starts on another menu page, so that the 2 expected after a failed coin purchase must
        // have been set by that purchase.
        GlobalVariables::iMenuEnableIndex = 0;
        Load("LevelSelectionPage");
        ASSERT_EQ(PopUp(), "UnlockUsingStarsPopUp");
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "StarReqText"}})["text"], "Req : 12\nAva : " + std::to_string(c.stars));
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "CoinReqText"}})["text"], "Req : 10000\nAva : " + std::to_string(c.coins));
        EXPECT_FALSE(ChildActive("LevelSelectionCanvas", "LevelPageUI")) << "the other pages step aside";
        Ok({{"cmd", "click"}, {"name", c.press}});
        // The answer is left unchecked because the button may already be gone. What counts is the
        // coin total below, which must show one charge at most.
        Click(c.press);  // a second press at once
        Seconds(1.5);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("OpenedLevelGate", 0), c.opens ? 6 : 1);
        // The playable count follows the gate: 6 once it is open, otherwise 5 although six levels
        // are unlocked.
        EXPECT_EQ(LevelSelectionHandler::PlayableLevels(), c.opens ? 6 : 5);
        if (c.opens) {
            EXPECT_EQ(PopUp(), "Levels");
            EXPECT_FALSE(ChildActive("Level6", "Lock"));
            EXPECT_FALSE(tl::GameObject::Find("UnlockLevel6")) << "the gate's marker goes";
        } else if (std::string(c.press) == "UnlockUsingCoins") {
            EXPECT_EQ(Scene(), "GameUI");
            EXPECT_EQ(GlobalVariables::iMenuEnableIndex, 2) << "on the store's page";
        } else {
            EXPECT_EQ(PopUp(), "UnlockUsingStarsPopUp");
            Ok({{"cmd", "click"}, {"name", "Cancel_star"}});
            Seconds(1.2);
            EXPECT_EQ(PopUp(), "Levels");
            EXPECT_TRUE(ChildActive("Level6", "Lock"));
            // The marker brings the pop-up back.
            Ok({{"cmd", "click"}, {"name", "UnlockLevel6"}});
            Seconds(0.6);
            EXPECT_EQ(PopUp(), "UnlockUsingStarsPopUp");
        }
    }
}

// Dragging the strip sideways moves the camera along it, unless the drag starts in the top or
// bottom tenth of the screen; "Back" (or Escape) returns to the showroom through the loading page.
TEST_F(LevelSelectionSceneTest, TheStripDragsOutsideTheScreensEdgesAndBackReturnsToTheShowroom) {
    // The screen is 1080 high, so its outer tenths are below 108 and above 972. The starts at 60
    // and 1050 fall inside them, those at 540 and 200 do not.
    struct Case {
        float y;
        bool scrolls;
    };
    for (const Case& c : {Case{540, true}, Case{200, true}, Case{60, false}, Case{1050, false}}) {
        SCOPED_TRACE(c.y);
        Load("LevelSelectionPage");
        const float before = Ask({{"cmd", "get"}, {"path", "LevelSelectionCamera.newpos"}})["value"][0];
        Ok({{"cmd", "touch"}, {"id", 2}, {"phase", "began"}, {"x", 960}, {"y", c.y}});
        // A frame runs between the touch phases so that the page sees the start and the move as
        // separate events.
        Ok({{"cmd", "step"}, {"frames", 1}});
        // The finger goes 200 pixels to the left, which moves the camera to the right, so x must
        // grow.
        Ok({{"cmd", "touch"}, {"id", 2}, {"phase", "moved"}, {"x", 760}, {"y", c.y}});
        Ok({{"cmd", "step"}, {"frames", 1}});
        Ok({{"cmd", "touch"}, {"id", 2}, {"phase", "ended"}});
        Seconds(1.0);
        const float after = Ask({{"cmd", "get"}, {"path", "LevelSelectionCamera.newpos"}})["value"][0];
        if (c.scrolls) {
            EXPECT_GT(after, before + 5.0f);
        } else {
            // An ignored drag must not shift the camera at all, so there is no margin here.
            EXPECT_FLOAT_EQ(after, before);
        }
        EXPECT_EQ(PopUp(), "Levels");
    }
    Key("escape");
    Seconds(0.7);
    EXPECT_EQ(Scene(), "LoadingPage");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelectionPage");
}

}  // namespace
