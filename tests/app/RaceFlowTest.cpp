// The race as a player reaches it: the real program from the title, the mode screen's race
// button, train selection's "Play", and the race scene opening on its search panel.
#include <gtest/gtest.h>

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
using app_test::Wait;

// The same menu as the career walk, but through BTN_MULTIPLAYER. Both the menu and train selection
// have a button named BTN_PLAY, so the waits at 4 and 5 must come before the second click: they
// make sure that it meets the button of the new scene.
TEST(RaceFlow, ModeScreenRaceThenTrainSelectionPlayOpensTheRace) {
    test_support::TempFolder data("trackline-race-flow");
    const std::vector<Json> answers = Drive(data.path(), {},
                                            {
                                                Wait({{"scene", "GameUI"}}, 8),                       // 0
                                                Click("BTN_PLAY"),                                    // 1
                                                Wait({{"active", "BTN_MULTIPLAYER"}}, 2),             // 2
                                                Click("BTN_MULTIPLAYER"),                             // 3
                                                Wait({{"scene", "TrainSelectionPage"}}, 5),           // 4
                                                Wait({{"active", "BTN_PLAY"}}, 5),                    // 5
                                                Click("BTN_PLAY"),                                    // 6
                                                Wait({{"scene", "Multiplayer_Scenes"}}, 5),           // 7
                                                Wait({{"visible", "SearchingText"}}, 2),              // 8
                                                Get("GlobalVariables.isSinglePlayerMode"),            // 9
                                                Wait({{"active", "AIPlayer"}}, 12),                   // 10
                                                Get("GlobalVariables.isMultiPlayerMode"),             // 11
                                            });
    // Indexes 9 and 11 are left out because they read values, which are compared below. All other
    // commands must succeed, and a failure prints its index and the full answer.
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u}) EXPECT_EQ(answers[i]["ok"], true) << i << ": " << answers[i].dump();
    // Read while the search text is visible. In the career walk the same flag is true before train
    // selection loads.
    EXPECT_EQ(answers[9]["value"], false);
    // Read only after AIPlayer has become active, so the mode still holds once the opponent is in
    // the scene.
    EXPECT_EQ(answers[11]["value"], true);
}

}  // namespace
