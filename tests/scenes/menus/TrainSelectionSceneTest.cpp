/*
 * Plays the showroom page: looking through the trains, buying them with coins or videos, turning
 * the camera, and leaving for the next scene. Most tests load the page, step to a train with Show,
 * press a button, and compare the coins, the "TRAINS" list and the buttons shown. Tests with
 * several purchases empty both the store and the engine between cases, because ownership is kept
 * in memory as well as on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/TrainSelectionHandler.h"
#include "progress/GameManager.h"
#include "scenes/menus/MenuSceneFixture.h"
#include "services/rewards/FillingAdNetwork.h"

namespace {

using tl::PlayerPrefs;

class TrainSelectionSceneTest : public MenuSceneTest {
protected:
    // The advertising networks are put back after the scenes are gone, so that the next test does
    // not inherit the filling one.
    void TearDown() override {
        MenuSceneTest::TearDown();
        rewards_test::ResetAdNetworks();
    }
    // An answer without an "active" field compares as false, so an unknown name counts as not
    // active.
    bool Active(const std::string& name) { return Ask({{"cmd", "find"}, {"name", name}})["active"] == true; }
    // "<absent>" tells a list that was never written from an empty one.
    std::string Trains() const { return PlayerPrefs::GetString("TRAINS", "<absent>"); }
    // Counts its presses from the first train, so call it right after Load. The assertion ends
    // only this helper; the calling test goes on.
    void Show(int train) {
        for (int i = 0; i < train; ++i) {
            Ok({{"cmd", "click"}, {"name", "BTN_RIGHT_ARROW"}});
            Seconds(0.3);
        }
        ASSERT_EQ(GlobalVariables::i_CurrentTrainSelected, train);
    }
};

TEST_F(TrainSelectionSceneTest, TheFirstRunListShowsTrainOneOwnedAndTheOthersForSale) {
    // A selection left over from earlier, which the page must set back to the first train.
    GlobalVariables::i_CurrentTrainSelected = 3;
    Load("TrainSelectionPage");
    EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 0) << "the showroom opens on the first train";
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::TrainSelection);
    EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "totalCoins"}})["text"], "2500");
    struct Case {
        int train;
        bool play, left, right;
        const char* price;
    };
    // The order matters: each case after the first is reached by one press to the right from the
    // one before. Only train 0 is owned, so it alone has "Play" and no price.
    const Case cases[] = {{0, true, false, true, nullptr},
                          {1, false, true, true, "TrainPrice2"},
                          {2, false, true, true, "TrainPrice3"},
                          {3, false, true, true, "TrainPrice4"},
                          {4, false, true, false, "TrainPrice5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("train " + std::to_string(c.train));
        if (c.train > 0) {
            Ok({{"cmd", "click"}, {"name", "BTN_RIGHT_ARROW"}});
            Seconds(0.5);
        }
        ASSERT_EQ(GlobalVariables::i_CurrentTrainSelected, c.train);
        EXPECT_EQ(Active("BTN_PLAY"), c.play);
        EXPECT_EQ(Active("BTN_BUY"), !c.play);
        EXPECT_EQ(Active("TEX_LOCK"), !c.play);
        EXPECT_EQ(Active("BTN_LEFT_ARROW"), c.left);
        EXPECT_EQ(Active("BTN_RIGHT_ARROW"), c.right);
        EXPECT_TRUE(Active("TEX_TRAIN_INFO" + std::to_string(c.train + 1)));
        if (c.price) {
            EXPECT_TRUE(Active(c.price));
        }
    }
    // At the end nothing moves on, and the page is still refreshed.
    TrainSelectionHandler::Instance()->OnClickComplete("BTN_RIGHT_ARROW");
    // The arrow is hidden on the last train, so the handler is called directly; the index must
    // stay at 4 and not run past the list.
    EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);
    EXPECT_EQ(Ask({{"cmd", "get"}, {"path", "TrainSelectionHandler.TrainCost"}})["value"],
              Json::parse("[0,1500,3000,5000,8000]"));
}

// Buying takes the price once, owns the train in memory, in "TRAINS" and after a restart,
// and puts "Play" where "Buy" was.
TEST_F(TrainSelectionSceneTest, BuyingWithEnoughCoinsChargesOnceEvenWhenPressedTwice) {
    struct Case {
        int coins, after;
    };
    // The first purse holds the exact price, 1500, and ends empty. The second could pay twice, so
    // a double charge would leave 1000 and not 2500.
    for (const Case& c : {Case{1500, 0}, Case{4000, 2500}}) {
        SCOPED_TRACE(c.coins);
        PlayerPrefs::DeleteAll();
        // Emptying the store is not enough: the game's objects still hold the train bought in the
        // case before.
        tl::Engine::Get().Reset();  // a new run on the emptied store
        Load("TrainSelectionPage");
        // Written after Load, because the first entry on an empty store hands out the starting
        // coins and would replace this amount.
        PlayerPrefs::SetInt("sTotalCoinsAvaliable", c.coins);
        Show(1);
        Ok({{"cmd", "click"}, {"name", "BTN_BUY"}});
        // A second click and then Enter, with no time between them, to try for another charge.
        Click("BTN_BUY");
        Key("return");
        Seconds(1.0);
        EXPECT_EQ(Coins(), c.after);
        // One place for each train, counted from 0, with "1" for owned: the second place is the
        // train just bought.
        EXPECT_EQ(Trains(), "1#1#0#0#0#0#0#0#0#0");
        EXPECT_EQ(GameManager::Instance()->TRAINS[1], "1");
        EXPECT_TRUE(Active("BTN_PLAY"));
        EXPECT_FALSE(Active("BTN_BUY"));
        EXPECT_FALSE(Active("TEX_LOCK"));
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "totalCoins"}})["text"], std::to_string(c.after));
        EXPECT_TRUE(toasts.empty());
    }
}

TEST_F(TrainSelectionSceneTest, TooFewCoinsChangeNothingAndOfferTheStore) {
    Load("TrainSelectionPage");
    // One coin short of the 1500 that train 1 costs.
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 1499);
    Show(1);
    Ok({{"cmd", "click"}, {"name", "BTN_BUY"}});
    Seconds(0.5);
    EXPECT_EQ(Coins(), 1499);
    EXPECT_EQ(Trains(), "1#0#0#0#0#0#0#0#0#0");
    EXPECT_EQ(toasts, std::vector<std::string>{"No enough cash"});
    EXPECT_EQ(Scene(), "GameUI");
    // Page 2 is the store, so the player arrives where coins can be had.
    EXPECT_EQ(GlobalVariables::iMenuEnableIndex, 2);
}

TEST_F(TrainSelectionSceneTest, PlayLeadsOnByModeAndNeverWithALockedTrain) {
    struct Case {
        bool career;
        int train;
        const char* scene;
        const char* next;
    };
    // Career mode goes through the loading page to level selection, the other mode straight to its
    // own scene. With train 1, which is not owned, the page stays as it is.
    const Case cases[] = {{true, 0, "LoadingPage", "LevelSelectionPage"},
                          {false, 0, "Multiplayer_Scenes", nullptr},
                          {true, 1, "TrainSelectionPage", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " for train " + std::to_string(c.train));
        GlobalVariables::isSinglePlayerMode = c.career;
        Load("TrainSelectionPage");
        Show(c.train);
        // Called on the handler because a locked train has no "Play" button to click; Enter then
        // tries the same by key.
        TrainSelectionHandler::Instance()->OnClick("BTN_PLAY");
        Key("return");
        Seconds(0.5);
        EXPECT_EQ(Scene(), c.scene);
        if (c.next) {
            EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.next);
        }
    }
}

// Each video train counts its own videos down to its unlock and says how many are left.
TEST_F(TrainSelectionSceneTest, VideosCountDownToEachVideoTrain) {
    struct Case {
        int train;
        const char* key;
        int needed;
        const char* trainsAfter;
    };
    // Each train has a key and a number of videos of its own, and its unlock sets only its own
    // place in the list: train 2 the third, train 3 the fourth, train 4 the fifth.
    const Case cases[] = {{2, "videosWatched", 5, "1#0#1#0#0#0#0#0#0#0"},
                          {3, "videosWatched2", 7, "1#0#0#1#0#0#0#0#0#0"},
                          {4, "videosWatched3", 10, "1#0#0#0#1#0#0#0#0#0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PlayerPrefs::DeleteAll();
        tl::Engine::Get().Reset();
        // The messages are counted for each case below, so those of the case before must go.
        toasts.clear();
        rewards_test::UseFillingNetwork();
        // The payer's toasts come to this test, not to the services' native bridge.
        ProgressLinks::ShowToast = [this](const std::string& m) { toasts.push_back(m); };
        Load("TrainSelectionPage");
        Show(c.train);
        ASSERT_TRUE(Active("BTN_VideoUnlock"));
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "VideoCount"}})["text"], std::to_string(c.needed));
        for (int watched = 1; watched <= c.needed; ++watched) {
            Ok({{"cmd", "click"}, {"name", "BTN_VideoUnlock"}});
            // The press, the video to its end, and the next video's load.
            Seconds(0.4 + rewards_test::kVideoSeconds + 0.8);
            // The key holds the videos still to watch, whatever its name suggests: with 5 needed
            // it reads 4 after the first and 0 after the last.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.needed - watched);
        }
        // One message per video. With 5 needed the first says that 4 are left, and the last brings
        // the congratulations instead of a count.
        ASSERT_EQ(toasts.size(), static_cast<std::size_t>(c.needed));
        EXPECT_EQ(toasts.front(), "Watch " + std::to_string(c.needed - 1) + " more video's to Unlock the train");
        EXPECT_EQ(toasts.back(), "Congratulations! train unlocked. Play with more trains..!");
        EXPECT_EQ(Trains(), c.trainsAfter);
        EXPECT_EQ(Coins(), 2500) << "videos cost nothing";
        EXPECT_FALSE(Active("BTN_VideoUnlock"));
        EXPECT_TRUE(Active("BTN_PLAY"));
        EXPECT_EQ(rewards_test::VideosShown(), c.needed);
    }
    // A train that is not a video train shows no video button.
    Ok({{"cmd", "click"}, {"name", "BTN_LEFT_ARROW"}});
    // Three presses in all lead from train 4 back to train 1, which is sold for coins only. Each
    // change gets time to finish before the next press.
    Seconds(0.4);
    Ok({{"cmd", "click"}, {"name", "BTN_LEFT_ARROW"}});
    Seconds(0.4);
    Ok({{"cmd", "click"}, {"name", "BTN_LEFT_ARROW"}});
    Seconds(0.4);
    ASSERT_EQ(GlobalVariables::i_CurrentTrainSelected, 1);
    EXPECT_FALSE(Active("BTN_VideoUnlock"));
}

// A swipe moves the camera round the shown train by a fiftieth of its length in pixels, within
// two metres either side and three above; one that starts at the screen's edges does nothing.
TEST_F(TrainSelectionSceneTest, SwipesInTheMiddleMoveTheCameraWithinItsLimits) {
    // At a fiftieth of a metre per pixel, 50 pixels move the anchor by 1, from -13 to -12. A swipe
    // of 500 would be 10 and is held at 2, giving -11. Upwards 100 pixels take 2 off the height,
    // from 4.2 to 2.2; downwards 240 would add 4.8 and are held at 3, giving 7.2. The outer
    // eighths are 240 pixels wide, so the starts at 200 and 1800 are ignored.
    struct Case {
        float x0, y0, x1, y1;
        glm::vec2 anchor;  // x, y of the camera anchor after the swipe
    };
    // The anchor starts at (-13, 4.2); the screen is 1920 x 1080.
    const Case cases[] = {
        {960, 540, 1010, 540, {-12.0f, 4.2f}},
        {960, 540, 1460, 540, {-11.0f, 4.2f}},   // held at two metres
        {960, 540, 960, 640, {-13.0f, 2.2f}},    // up the screen lowers the camera
        {960, 540, 960, 300, {-13.0f, 7.2f}},    // held three metres above
        {200, 540, 700, 540, {-13.0f, 4.2f}},    // starts in the outer eighth
        {1800, 540, 1300, 540, {-13.0f, 4.2f}},
        {960, 60, 960, 400, {-13.0f, 4.2f}},     // starts in the bottom tenth
        {960, 1050, 960, 700, {-13.0f, 4.2f}},   // starts in the top tenth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " + std::to_string(c.x1) + "," + std::to_string(c.y1));
        // Loading again puts the anchor back at its start, so the cases do not add up.
        Load("TrainSelectionPage");
        // Swipes count only while the page allows the camera to turn, so this is made sure of
        // before one is sent.
        ASSERT_EQ(Ask({{"cmd", "get"}, {"path", "TrainSelectionHandler.mb_IsCameraRotationEnable"}})["value"], true);
        Ok({{"cmd", "touch"}, {"id", 3}, {"phase", "began"}, {"x", c.x0}, {"y", c.y0}});
        Ok({{"cmd", "step"}, {"frames", 1}});
        Ok({{"cmd", "touch"}, {"id", 3}, {"phase", "moved"}, {"x", c.x1}, {"y", c.y1}});
        Ok({{"cmd", "step"}, {"frames", 1}});
        Ok({{"cmd", "touch"}, {"id", 3}, {"phase", "ended"}});
        // Two frames let the page deal with the end of the touch before the anchor is read.
        Ok({{"cmd", "step"}, {"frames", 2}});
        const Json anchor = Ask({{"cmd", "get"}, {"path", "TrainSelectionCamera._targetStartPos"}})["value"];
        EXPECT_NEAR(anchor[0].get<float>(), c.anchor.x, 1e-4f);
        EXPECT_NEAR(anchor[1].get<float>(), c.anchor.y, 1e-4f);
    }
}

TEST_F(TrainSelectionSceneTest, BackAndTheCoinButtonReturnToTheirMenuPages) {
    for (auto [button, page] : {std::pair{"BTN_BACK", 0}, {"TEX_COINS_PLUS", 2}}) {
        // 7 is neither of the expected pages, so the button itself must have written the 0 or the
        // 2.
        GlobalVariables::iMenuEnableIndex = 7;
        Load("TrainSelectionPage");
        Ok({{"cmd", "click"}, {"name", button}});
        Seconds(0.4);
        EXPECT_EQ(Scene(), "GameUI") << button;
        EXPECT_EQ(GlobalVariables::iMenuEnableIndex, page) << button;
    }
    // Escape has to do the same as "Back". The loop ended with page 2, so the 0 below is newly
    // written.
    Load("TrainSelectionPage");
    Key("escape");
    Seconds(0.4);
    EXPECT_EQ(Scene(), "GameUI");
    EXPECT_EQ(GlobalVariables::iMenuEnableIndex, 0);
}

}  // namespace
