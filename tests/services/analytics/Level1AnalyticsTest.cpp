// Level1 played to the end through the automation driver, as a player plays it, and then back
// to the menu: the analytics file holds exactly the events of that visit, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "autopilot/LevelRun.h"
#include "data/levels/LevelFileReader.h"
#include "data/trains/TrainDescription.h"
#include "platform/sdk/AnalyticsSink.h"
#include "scenes/trains/TrainTemplates.h"
#include "services/PluginManager.h"
#include "services/social/FacebookHandler_Velmora.h"
#include "support/LevelDriverTest.h"
#include "support/TempFolder.h"

namespace {

// Drives a real level run and then reads back what the analytics sink wrote for it. The test body
// does the playing; the fixture adds the folder that the sink is pointed at and the reader for it.
class Level1AnalyticsTest : public LevelDriverTest {
protected:
    // The recorded lines as "service event params".
    std::vector<std::string> Recorded() {
        // A file that cannot be opened ends the loop at once and gives an empty list, so a missing
        // file shows up as a failed comparison.
        std::vector<std::string> lines;
        std::ifstream in(events.path() / tl::AnalyticsSink::kFileName);
        for (std::string line; std::getline(in, line);) {
            const Json j = Json::parse(line);
            lines.push_back(j["service"].get<std::string>() + " " + j["event"].get<std::string>() + " " + j["params"].dump());
        }
        return lines;
    }

    test_support::TempFolder events{"trackline-level1-analytics"};
};

TEST_F(Level1AnalyticsTest, PlayingTheLevelThroughAndGoingHomeRecordsItsEventsInOrder) {
    PluginManager::EnsureCreated();
    // Configured before the scene loads, so that the level's first page event already goes to this
    // folder.
    AnalyticsHandler_Velmora::Instance()->Configure(events.path(), "");
    FacebookHandler_Velmora::Instance()->Initialize();
    tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
    tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", 1);

    const auto file = tl::LevelFileReader::Load(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels" / "Level1.json");
    // Must stop here on failure, because the level is dereferenced below to build the run.
    ASSERT_TRUE(file.ok());
    Ok({{"cmd", "load"}, {"scene", "Level1"}});
    tl::autopilot::LevelRun run([this](const Json& c) { return Ask(c); }, *file.level,
                                tl::autopilot::TrainFigures::From(TrainDescriptionOf(0)), tl::autopilot::Policy::Careful);
    const auto report = run.Play(1.0 / 60.0);
    ASSERT_TRUE(report.completed) << report.problem;
    // The button has to be active before it is clicked; the level's end does not guarantee that
    // yet.
    Ok({{"cmd", "wait"}, {"for", {{"active", "Home"}}}, {"timeout", 10}});
    Ok({{"cmd", "click"}, {"name", "Home"}});
    Ok({{"cmd", "wait"}, {"for", {{"scene", "GameUI"}}}, {"timeout", 10}});
    // A few more frames after the scene change leave room for the menu's own events to be written
    // before the file is read.
    Ok({{"cmd", "step"}, {"frames", 5}});

    // Three page events, each sent to four services in the same order, give twelve lines. The
    // services differ in parameters: for Game_Page one records the level number, two record a
    // count of 1 and one records none.
    const std::vector<std::string> expected = {
        R"(FirebaseAnalyticsHandler_Velmora Game_Page {"level_no":1})",
        R"(FacebookHandler_Velmora Game_Page {"Game_Page":1})",
        R"(EngineAnalyticsHandler_Velmora Game_Page {"Game_Page":1})",
        R"(GameAnalytics_Handler_Velmora Game_Page {})",
        // Home from the level-complete pop-up goes by the level-failed interstitial.
        R"(FirebaseAnalyticsHandler_Velmora Level_Failed {})",
        R"(FacebookHandler_Velmora Level_Failed {})",
        R"(EngineAnalyticsHandler_Velmora Level_Failed {})",
        R"(GameAnalytics_Handler_Velmora Level_Failed {})",
        R"(FirebaseAnalyticsHandler_Velmora Menu_Page {})",
        R"(FacebookHandler_Velmora Menu_Page {})",
        R"(EngineAnalyticsHandler_Velmora Menu_Page {})",
        R"(GameAnalytics_Handler_Velmora Menu_Page {})",
    };
    // Comparing whole lists makes an extra, repeated or reordered event fail as well as a lost
    // one.
    EXPECT_EQ(Recorded(), expected);
}

}  // namespace
