// The handler's fan-out to the four services, with each service's parameters, and the
// player's switch as the game keeps it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/PluginManager.h"
#include "services/analytics/AnalyticsHandler_Velmora.h"
#include "services/social/FacebookHandler_Velmora.h"
#include "servicesserver/ServicesServer.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using Page = AnalyticsHandler_Velmora::Page;

// Sends page events through the plugin manager and reads back what the services wrote to the
// sink's file, or what reached a server. Control runs from SetReachedPage to the handler, on to
// three or four services, and from each of them into one shared sink that writes a line and may
// queue it for upload. The social service takes part only after its Initialize. Each test has its
// own folder and preferences, so neither the recorded lines nor the player's switch carry over.
class AnalyticsHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Callbacks left waiting by an earlier test would otherwise run in this one. The
        // preferences are opened next because they hold the player's switch.
        tl::MainThreadQueue::Clear();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        plugin = PluginManager::EnsureCreated();
        handler = AnalyticsHandler_Velmora::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // handler without checking it.
        ASSERT_NE(handler, nullptr);
        handler->Configure(folder.path(), "");
    }
    void TearDown() override {
        // The store is closed after the engine has gone down but before the folder is destroyed,
        // which happens once TearDown has returned.
        EngineTest::TearDown();
        tl::PlayerPrefs::Close();
    }
    // The recorded lines as "service event params [value]".
    std::vector<std::string> Recorded() {
        // Each line of the file is one JSON object. The value is added only if the event carries
        // one, so "{} 12.0" and "{}" stay distinct. If there is no file the list is empty.
        std::vector<std::string> lines;
        std::ifstream in(folder / tl::AnalyticsSink::kFileName);
        for (std::string line; std::getline(in, line);) {
            const Json j = Json::parse(line);
            std::string text = j["service"].get<std::string>() + " " + j["event"].get<std::string>() + " " + j["params"].dump();
            if (j.contains("value")) text += " " + j["value"].dump();
            lines.push_back(text);
        }
        return lines;
    }

    test_support::TempFolder folder{"trackline-analytics-handler"};
    PluginManager* plugin = nullptr;
    AnalyticsHandler_Velmora* handler = nullptr;
};

TEST_F(AnalyticsHandlerTest, ALevelEventReachesTheFourServicesEachWithItsOwnParameters) {
    FacebookHandler_Velmora::Instance()->Initialize();
    plugin->SetReachedPage(Page::Level_Completed, 12);
    // The 12 travels in three ways: under level_no, under the event's own name, and as the value
    // beside empty parameters. The social service's value is 1.0, not the level.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{
                              R"(FirebaseAnalyticsHandler_Velmora Level_Completed {"level_no":12})",
                              R"(FacebookHandler_Velmora Level_Completed {"Level_Completed":12} 1.0)",
                              R"(EngineAnalyticsHandler_Velmora Level_Completed {"Level_Completed":12})",
                              R"(GameAnalytics_Handler_Velmora Level_Completed {} 12.0)",
                          }));
}

TEST_F(AnalyticsHandlerTest, EveryFormSendsItsNameAndTheSocialServiceWaitsForItsStart) {
    // The two events before the start give three lines each and the one after it four, ten in all.
    // The social service does not catch up on the earlier ones.
    plugin->SetReachedPage(Page::Menu_Page);
    plugin->SetReachedPage("New_RatePop_Rate_Button_Clicked");
    FacebookHandler_Velmora::Instance()->Initialize();
    plugin->SetReachedPage("New_RatePop_later_Button_Clicked", 4);
    const std::vector<std::string> lines = Recorded();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(FirebaseAnalyticsHandler_Velmora Menu_Page {})",
                         R"(EngineAnalyticsHandler_Velmora Menu_Page {})",
                         R"(GameAnalytics_Handler_Velmora Menu_Page {})",
                         R"(FirebaseAnalyticsHandler_Velmora New_RatePop_Rate_Button_Clicked {})",
                         R"(EngineAnalyticsHandler_Velmora New_RatePop_Rate_Button_Clicked {})",
                         R"(GameAnalytics_Handler_Velmora New_RatePop_Rate_Button_Clicked {})",
                         R"(FirebaseAnalyticsHandler_Velmora New_RatePop_later_Button_Clicked {"level_no":4})",
                         R"(FacebookHandler_Velmora New_RatePop_later_Button_Clicked {"New_RatePop_later_Button_Clicked":4} 1.0)",
                         R"(EngineAnalyticsHandler_Velmora New_RatePop_later_Button_Clicked {"New_RatePop_later_Button_Clicked":4})",
                         R"(GameAnalytics_Handler_Velmora New_RatePop_later_Button_Clicked {} 4.0)",
                     }));
    // No page is left standing in the field after the calls.
    EXPECT_EQ(handler->ReachedPage, Page::None);
}

TEST_F(AnalyticsHandlerTest, SwitchedOffTheFileStaysEmptyAndNoRequestIsMade) {
    services_server::Server server(folder.path(), {});
    handler->Configure(folder.path(), server.url() + "/echo");
    AnalyticsHandler_Velmora::SetEnabled(false);
    // The count belongs to the whole process and may not be zero here, so the check below compares
    // it with this reading.
    const auto started = tl::HttpClient::RequestsStarted();
    for (int i = 0; i < 200; ++i) plugin->SetReachedPage(Page::Game_Page, i);
    // Long enough for any batch to be due and answered.
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        // Answers come back through the main-thread queue, so it is run after each frame.
        tl::MainThreadQueue::RunPending();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / tl::AnalyticsSink::kFileName));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(tl::HttpClient::RequestsStarted(), started);
    // The stored setting is the reverse of the argument: SetEnabled(false) saves 1.
    EXPECT_EQ(tl::PlayerPrefs::GetInt("AnalyticsOff"), 1);

    // On again: events flow from here on, and reach the server.
    AnalyticsHandler_Velmora::SetEnabled(true);
    for (int i = 0; i < 50; ++i) plugin->SetReachedPage(Page::Game_Page, i);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A real server answers in real time, hence the short sleep and the ten-second limit. The
    // social service was not started, so 50 events make 150 deliveries, not 200.
    while (handler->sink()->delivered() < 150 && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        tl::MainThreadQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(handler->sink()->delivered(), 150u) << "three services of fifty events each";
    // The 200 events sent while switched off are not made up for afterwards.
    EXPECT_EQ(Recorded().size(), 150u);
    EXPECT_FALSE(server.requests().empty());
}

TEST_F(AnalyticsHandlerTest, SwitchingOffDropsWhatWaitedToBeSent) {
    // Names under .invalid are reserved and never resolve, so nothing can be delivered.
    handler->Configure(folder.path(), "https://analytics.trackline.invalid/events");
    plugin->SetReachedPage(Page::Revive_Clicked);
    // No frame has run since the event, so its three copies, one for each service that sends
    // without a start, are still waiting.
    ASSERT_EQ(handler->sink()->queued(), 3u);
    AnalyticsHandler_Velmora::SetEnabled(false);
    EXPECT_EQ(handler->sink()->queued(), 0u);
}

}  // namespace
