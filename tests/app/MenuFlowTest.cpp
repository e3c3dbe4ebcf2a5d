// The run as a player starts it: the real program on a fresh data folder, through the
// automation driver, from the title scene into the menus, and started in other scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

using app_test::Click;
using app_test::Drive;
using app_test::Get;
using app_test::Key;
using app_test::Pref;
using app_test::Wait;

// Each entry in the command list is answered at the same index, and the numbers beside the
// commands are the ones the checks below use. A command put in or taken out shifts all later
// indexes, including those in the loop over 1, 2, 10 and 14.
TEST(MenuFlow, TitleThenMenuThenCareerUpToTrainSelection) {
    test_support::TempFolder data("trackline-menu-flow");
    const std::vector<Json> answers = Drive(data.path(), {},
                                            {
                                                {{"cmd", "scene"}},                              // 0
                                                Wait({{"scene", "TitlePage"}}, 2),                // 1
                                                Wait({{"scene", "GameUI"}}, 5),                   // 2
                                                Pref("sTotalCoinsAvaliable"),                     // 3
                                                Pref("TRAINS"),                                   // 4
                                                Pref("PlayerPref"),                               // 5
                                                Pref("TutorialComplete"),                         // 6
                                                Get("UIHandler.currentPage"),                     // 7
                                                Get("MenuPageHandler.totalCoins"),                // 8
                                                Click("BTN_PLAY"),                                // 9
                                                Wait({{"active", "BTN_ENDLESS"}}, 2),             // 10
                                                Get("UIHandler.currentPage"),                     // 11
                                                Get("ModeSelectionHandler.totalCoins"),           // 12
                                                Click("BTN_ENDLESS"),                             // 13
                                                Wait({{"log", "Menu: loading TrainSelectionPage"}}, 3),  // 14
                                                Get("GlobalVariables.isSinglePlayerMode"),        // 15
                                                {{"cmd", "scene"}},                               // 16
                                            });
    // Asked before any wait, so it sees the scene a run without --scene starts in. TitlePage and
    // GameUI are then reached by waiting alone, with no click before index 9.
    EXPECT_EQ(answers[0]["scene"], "StartScene");
    // Only the waits are checked here. The clicks at 9 and 13 are judged by what follows them: the
    // wait at 10 needs the endless button active, and the wait at 14 needs the log line.
    for (int i : {1, 2, 10, 14}) EXPECT_EQ(answers[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << answers[static_cast<std::size_t>(i)].dump();
    // The store holds the coins as an integer, while both page handlers give them as text, so the
    // same 2500 is compared as a number here and as a string at indexes 8 and 12.
    EXPECT_EQ(answers[3]["int"], 2500);
    // Ten flags joined by '#', with only the first set for a new player. Buying the next train
    // turns the second flag to 1.
    EXPECT_EQ(answers[4]["string"], "1#0#0#0#0#0#0#0#0#0");
    EXPECT_EQ(answers[5]["int"], -1);
    EXPECT_EQ(answers[6]["int"], 0);
    EXPECT_EQ(answers[7]["value"], 0) << "a fresh run opens the menu on its main page";
    EXPECT_EQ(answers[8]["value"], "2500");
    // BTN_PLAY moved the menu from page 0 (index 7) to page 3 within the same scene. The wait at
    // index 10 comes first, so the page is read after the switch.
    EXPECT_EQ(answers[11]["value"], 3);
    EXPECT_EQ(answers[12]["value"], "2500");
    EXPECT_EQ(answers[15]["value"], true) << "the career is chosen before train selection loads";
    // Train selection is another screen's; the request for it is where this walk ends.
    const std::string after = answers[16]["scene"];
    // The log line tells of the request to load, and the scene may change only afterwards, so both
    // the old and the new scene are right at this point.
    EXPECT_TRUE(after == "GameUI" || after == "TrainSelectionPage") << after;
}

// The whole walk is written down first and run by a single Drive call, so no answer exists while
// the list is being built. The test keeps the indexes of the commands it cares about and looks at
// their answers at the end.
TEST(MenuFlow, KeyboardWalksThePagesAndTheBackKeyWalksBack) {
    test_support::TempFolder data("trackline-menu-keys");
    std::vector<Json> commands{{{"cmd", "step"}, {"frames", 1}}};
    // A key acts in the frames after it; each check comes after a tap and two frames.
    auto tap = [&](const std::string& key) {
        // A tap adds two commands, the key and the step, and both take an answer index. That is
        // why the indexes here come from the list's size and are not counted by hand.
        commands.push_back(Key(key));
        commands.push_back({{"cmd", "step"}, {"frames", 2}});
    };
    auto check = [&](const Json& command) {
        commands.push_back(command);
        // The index of the command just added. For the first check the list holds the opening step
        // and one tap, three commands; adding the check makes four, so its answer is at index 3.
        return commands.size() - 1;
    };
    tap("down");  // the focus on PLAY, the first button in reading order
    const std::size_t focus = check(Get("MenuKeyboardNavigation.focused"));
    tap("return");
    const std::size_t modePage = check(Wait({{"active", "BTN_ENDLESS"}}, 2));
    tap("escape");
    const std::size_t backOnePage = check(Get("UIHandler.currentPage"));
    // The previous escape has already led back to page 0, so this one has no page left to go back
    // to and brings up the exit popup. Further escapes close and open it in turn.
    tap("escape");
    const std::size_t offered = check(Get("UIHandler.exitPopUpShown"));
    tap("escape");
    const std::size_t closed = check(Get("UIHandler.exitPopUpShown"));
    // Opens the popup a second time, so that the next two keys act on its buttons and not on the
    // menu page behind it.
    tap("escape");
    tap("down");  // STAY comes first
    tap("return");
    const std::size_t stayed = check(Get("UIHandler.exitPopUpShown"));
    // STAY closed the popup, so it has to be opened once more before BTN_EXIT_YES can be clicked.
    tap("escape");
    // The returned index is dropped on purpose: the log line awaited next shows whether the click
    // took effect.
    check(Click("BTN_EXIT_YES"));
    const std::size_t exit = check(Wait({{"log", "Exit from the menu"}}, 1));

    // Starting in GameUI skips the title, so the first key already reaches the menu.
    const std::vector<Json> answers = Drive(data.path(), {"--scene", "GameUI"}, commands);
    EXPECT_EQ(answers[focus]["value"], "BTN_PLAY");
    EXPECT_EQ(answers[modePage]["ok"], true) << "Return pressed the focused PLAY: " << answers[modePage].dump();
    EXPECT_EQ(answers[backOnePage]["value"], 0) << "escape goes back one page";
    EXPECT_EQ(answers[offered]["value"], true) << "escape on the main page offers to leave";
    EXPECT_EQ(answers[closed]["value"], false) << "escape again closes the offer";
    EXPECT_EQ(answers[stayed]["value"], false) << "STAY keeps the game open";
    EXPECT_EQ(answers[exit]["ok"], true) << answers[exit].dump();
}

// Whatever scene a run starts in, the progress is seeded once and saved; a later run from the
// title never seeds again over what was earned meanwhile.
TEST(MenuFlow, EveryFirstSceneSeedsOnceAndSaves) {
    // The empty entry leaves the argument list empty, so the run opens in its default first scene.
    for (const std::string first : {"Level1", "GameUI", "LoadingPage", ""}) {
        SCOPED_TRACE(first.empty() ? "no --scene" : first);
        // A new folder for each first scene; a shared one would be seeded by the first pass and
        // hide a scene that fails to seed.
        test_support::TempFolder data("trackline-menu-seed");
        std::vector<std::string> args;
        if (!first.empty()) args = {"--scene", first};
        // The three reads come before the step command, so the seeded values have to be there
        // without the test asking for a frame. The coins are overwritten last, after those reads,
        // to stand for earnings.
        const std::vector<Json> firstRun =
            Drive(data.path(), args,
                  {Pref("sTotalCoinsAvaliable"), Pref("TRAINS"), Pref("PlayerPref"), {{"cmd", "step"}, {"frames", 2}},
                   {{"cmd", "pref_set"}, {"key", "sTotalCoinsAvaliable"}, {"int", 2740}}});
        EXPECT_EQ(firstRun[0]["int"], 2500);
        EXPECT_EQ(firstRun[1]["string"], "1#0#0#0#0#0#0#0#0#0");
        EXPECT_EQ(firstRun[2]["int"], -1);
        EXPECT_TRUE(std::filesystem::exists(data.path() / "GameData.dat"));

        // The second run opens the same folder from the title. 2740 differs from the seed of 2500,
        // so seeding again would show up both in the store and in the menu's text.
        const std::vector<Json> later = Drive(data.path(), {},
                                              {Wait({{"scene", "GameUI"}}, 5), Pref("sTotalCoinsAvaliable"),
                                               Get("MenuPageHandler.totalCoins")});
        EXPECT_EQ(later[1]["int"], 2740) << "the coins earned in the first run are kept";
        EXPECT_EQ(later[2]["value"], "2740");
    }
}

}  // namespace
