// The selection screens as a player reaches them: the real program on a fresh data folder,
// from the menu through train selection and level selection into Level1, and a train bought
// in one run still owned in the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

using app_test::Advance;
using app_test::Click;
using app_test::Drive;
using app_test::Wait;

// The steps are kept in a list of their own so that a failing answer can be printed beside its
// command. The walk clicks BTN_PLAY in two scenes and waits for the scene change between them, so
// each click meets the right button.
TEST(SelectionFlow, FromTheMenuThroughBothScreensIntoLevelOne) {
    test_support::TempFolder data("trackline-selection-flow");
    const std::vector<Json> steps = {
        Wait({{"scene", "GameUI"}}, 10),
        Advance(4),
        Click("BTN_PLAY"),
        Wait({{"active", "BTN_ENDLESS"}}, 3),
        Advance(1),
        Click("BTN_ENDLESS"),
        Wait({{"scene", "TrainSelectionPage"}}, 5),
        Advance(1.5),
        Click("BTN_PLAY"),
        Wait({{"scene", "LevelSelectionPage"}}, 10),
        Advance(1.5),
        Click("Level1"),
        Wait({{"active", "LevelDetailsPopUp"}}, 3),
        Advance(0.6),
        Click("Play"),
        Wait({{"scene", "LoadingPage"}}, 3),
        Wait({{"scene", "Level1"}}, 10),
        {{"cmd", "get"}, {"path", "GlobalVariables.mGameState"}},
        {{"cmd", "pref"}, {"key", "CurrentLevel_Playerpref"}},
        {{"cmd", "pref"}, {"key", "UnloackedLevelsCount"}},
    };
    const std::vector<Json> answers = Drive(data.path(), {}, steps);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(answers[i]["ok"], true) << i << " " << steps[i].dump() << ": " << answers[i].dump();
    // The last three steps, 17 to 19, are reads made once Level1 is the current scene.
    EXPECT_EQ(answers[17]["value"], "InitialDelay");
    EXPECT_EQ(answers[18]["int"], 1);
    EXPECT_EQ(answers[19]["int"], 1) << "the first opening of level selection stores the count";
}

TEST(SelectionFlow, ATrainBoughtInOneRunIsOwnedInTheNext) {
    test_support::TempFolder data("trackline-selection-buy");
    // BTN_BUY is clicked twice with no time advanced between the clicks, as in a double tap, to
    // show that the train is paid for once.
    const std::vector<Json> buy = {
        Advance(1.5),
        Click("BTN_RIGHT_ARROW"),
        Advance(1.5),
        Click("BTN_BUY"),
        Click("BTN_BUY"),
        Advance(1),
        {{"cmd", "get"}, {"path", "TrainSelectionHandler.isPlayBtnEnable"}},
    };
    const std::vector<Json> bought = Drive(data.path(), {"--scene", "TrainSelectionPage"}, buy);
    // Index 4, the second click on BTN_BUY, is left out: the test does not say whether it is
    // accepted. Its effect is judged by the balance in the next run.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_EQ(bought[i]["ok"], true) << i << ": " << bought[i].dump();
    // After the purchase the train selected with the right arrow can be played.
    EXPECT_EQ(bought[6]["value"], true);

    // A second run on the same folder, so what it reads has come through the files the first one
    // left.
    const std::vector<Json> later = Drive(data.path(), {"--scene", "TrainSelectionPage"},
                                          {{{"cmd", "pref"}, {"key", "sTotalCoinsAvaliable"}},
                                           {{"cmd", "pref"}, {"key", "TRAINS"}},
                                           {{"cmd", "get"}, {"path", "GameManager.TRAINS"}},
                                           {{"cmd", "pref"}, {"key", "PendingCoinPurchase"}}});
    // The price is 1500: 2500 - 1500 = 1000. A second charge would need 3000 coins, more than the
    // player had.
    EXPECT_EQ(later[0]["int"], 1000) << "2500 less the price, taken once";
    EXPECT_EQ(later[1]["string"], "1#1#0#0#0#0#0#0#0#0");
    // The game holds the flags as a list of strings, so the second train is entry 1 and is
    // compared with the text "1", not with a number.
    EXPECT_EQ(later[2]["value"][1], "1");
    // No half-finished purchase is left in the store for a later run to deal with.
    EXPECT_EQ(later[3]["missing"], true);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "GameData.dat"));
}

}  // namespace
