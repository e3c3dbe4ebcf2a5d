// The game's start-up against a services server on this machine that works, or fails in one
// of the ways real servers do: each run reaches the menu in time, with the documented
// fallbacks, and says in the log which it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "servicesserver/ServicesServer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using app_test::Click;
using app_test::Drive;
using app_test::Get;
using app_test::Wait;

// The server hands out this same folder in the fault cases, so served and packaged documents have
// equal content there. Only the reported sources and the log lines tell which copy a run took.
const std::filesystem::path kPackaged = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets/config";

// Looks for the text inside each log line separately, so an expectation may be just the fixed part
// of a line but cannot span two lines.
bool Logged(const Json& log, const std::string& text) {
    for (const auto& line : log["lines"]) {
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> Args(const std::string& url) { return {"--config-url", url, "--time-url", url + "/time"}; }

// Only Closed changes how a case is set up: it takes a port with no server behind it. Serving and
// Hanging both start a server, and the hang itself comes from the case's faults.
enum class Kind { Serving, Hanging, Closed };

// One row of the matrix: how the server behaves, then what the run must log and report. The three
// sources are compared with the driver's answers, so they must be spelled exactly as the game
// reports them.
struct Case {
    const char* name;
    Kind kind;
    services_server::Faults faults;
    std::vector<std::string> logged;  // "{url}" stands for the server's address
    const char* commonSource;
    const char* baseSource;
    const char* timeSource;
    // Both an expected value and a switch: it also decides whether the request order or the
    // absence of an install count is checked at the end.
    bool connected;
};

std::string WithUrl(std::string text, const std::string& url) {
    for (std::size_t at; (at = text.find("{url}")) != std::string::npos;) text.replace(at, 5, url);
    return text;
}

TEST(StartupFaultMatrix, EveryCaseReachesTheMenuInTimeWithItsFallbacksLogged) {
    services_server::Faults served;
    served.timeText = "05-03-2021#07:08:09";
    // The faulty variants copy the working set-up, good time included, so that one fault is the
    // only difference and the other sources must still be "server".
    services_server::Faults missingCommon = served;
    missingCommon.missing = {"CommonData.json"};
    services_server::Faults baseNotJson = served;
    baseNotJson.notJson = {"BaseData.json"};
    services_server::Faults hang;
    hang.hang = true;
    services_server::Faults badTime;
    // January has 31 days, so the text has the right shape but is no date. Both documents must
    // still come from the server while only the time falls back.
    badTime.timeText = "32-01-2021#07:08:09";
    services_server::Faults redirect = served;
    redirect.redirectHttp = {"BaseData.json"};

    // Shared by the hanging and the closed server: both end as offline, with the same fallbacks.
    const std::vector<std::string> offline{"InternetHandler: connected False",
                                           "ServerDataHandler: no connection; the packaged documents are used",
                                           "PluginManager: server time not asked for; the device time is used"};
    std::vector<std::string> closedLogs = offline;
    // Ends at the opening bracket, leaving the reason that follows it unchecked.
    closedLogs.push_back("InternetHandler: probe {url}/ failed (");
    const Case cases[] = {
        {"all served", Kind::Serving, served,
         {"InternetHandler: connected True", "ServerDataHandler: CommonData from {url}/CommonData.json",
          "ServerDataHandler: BaseData from {url}/BaseData.json", "PluginManager: server time 05-03-2021#07:08:09",
          // The packaged start-up ad is AdMob's; then the networks' start and the install count.
          "AdmobHandler_Velmora.Initialize", "IronSourceHandler.Initialize",
          "Download count increased Successfully"},
         "server", "server", "server", true},
        {"common document missing", Kind::Serving, missingCommon,
         {"ServerDataHandler: CommonData from {url}/CommonData.json failed (status 404); the packaged copy is used",
          "ServerDataHandler: BaseData from {url}/BaseData.json"},
         "packaged", "server", "server", true},
        {"base document not JSON", Kind::Serving, baseNotJson,
         {"ServerDataHandler: BaseData from {url}/BaseData.json is not JSON; the packaged copy is used"},
         "server", "packaged", "server", true},
        {"server never answers", Kind::Hanging, hang, offline, "packaged", "packaged", "device", false},
        {"server closed", Kind::Closed, {}, closedLogs, "packaged", "packaged", "device", false},
        {"time malformed", Kind::Serving, badTime,
         {"PluginManager: server time from {url}/time is not a time (\"32-01-2021#07:08:09\"); the device time is used"},
         "server", "server", "device", true},
        {"redirect to http", Kind::Serving, redirect,
         {"ServerDataHandler: BaseData from {url}/BaseData.json failed (redirect to "
          "http://trackline.invalid/BaseData.json refused (plain http outside this machine)); the packaged copy is used"},
         "server", "packaged", "server", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty for the closed case. Declared inside the loop, it outlives the driven run
        // and is destroyed before the next case starts its own.
        std::optional<services_server::Server> server;
        std::string url;
        if (c.kind == Kind::Closed) {
            url = "http://127.0.0.1:" + std::to_string(services_server::ClosedPort());
        } else {
            server.emplace(kPackaged, c.faults);
            // Without a port the address is useless, so the test ends here and does not blame the
            // game for failing to connect.
            ASSERT_GT(server->port(), 0);
            url = server->url();
        }
        // A new data folder for each case keeps anything one run saves from reaching the next.
        test_support::TempFolder data("trackline-startup");
        // Answers come back in the order of the steps and are read by index below, so adding a
        // step in the middle shifts every later index.
        const std::vector<Json> answers = Drive(data.path(), Args(url),
                                                {
                                                    Wait({{"scene", "GameUI"}}, 12),      // 0
                                                    {{"cmd", "log"}, {"since", 0}},       // 1
                                                    Get("ServerDataHandler.sources"),     // 2
                                                    Get("StartupChain.timeSource"),       // 3
                                                    Get("StartupChain.isInternetAvailable"),  // 4
                                                });
        // If the menu was not reached the other answers mean little, so this ends the whole test,
        // remaining cases included, and prints the driver's answer.
        ASSERT_EQ(answers[0]["ok"], true) << answers[0].dump();
        EXPECT_LE(answers[0]["time"].get<double>(), 12.0);
        for (const std::string& line : c.logged) EXPECT_TRUE(Logged(answers[1], WithUrl(line, url))) << WithUrl(line, url) << "\n" << answers[1].dump(1);
        // The served base document is the packaged one, so its version must not be announced as
        // newer.
        EXPECT_FALSE(Logged(answers[1], "is out (this is")) << "the served version is this one";
        EXPECT_EQ(answers[2]["value"]["CommonData"], c.commonSource);
        EXPECT_EQ(answers[2]["value"]["BaseData"], c.baseSource);
        EXPECT_EQ(answers[3]["value"], c.timeSource);
        EXPECT_EQ(answers[4]["value"], c.connected);
        // The server may be dereferenced here because each connected case in the table is a
        // Serving one; the closed case has none.
        if (c.connected) {
            // Remote common first, then remote base, whatever became of the common one.
            const auto asked = server->requests();
            const auto common = std::find(asked.begin(), asked.end(), "/CommonData.json");
            const auto base = std::find(asked.begin(), asked.end(), "/BaseData.json");
            // One comparison covers a missing request too: if the common document was never asked
            // for, its iterator is the end and cannot come before base. The second half rules out
            // a missing base request.
            EXPECT_TRUE(common < base && base != asked.end());
        } else {
            EXPECT_FALSE(Logged(answers[1], "Download count")) << "no install count offline";
        }
    }
}

// With no address anywhere the game starts as it always did: no request at all.
TEST(StartupFaultMatrix, NoConfigurationMakesNoRequest) {
    test_support::TempFolder data("trackline-startup-offline");
    // The empty argument list and fresh data folder leave the game without an address from either
    // place.
    const std::vector<Json> answers = Drive(data.path(), {},
                                            {
                                                Wait({{"scene", "GameUI"}}, 12),
                                                Get("HttpClient.requestsStarted"),
                                                Get("ServerDataHandler.sources"),
                                                Get("StartupChain.timeSource"),
                                                {{"cmd", "log"}, {"since", 0}},
                                            });
    ASSERT_EQ(answers[0]["ok"], true) << answers[0].dump();
    EXPECT_EQ(answers[1]["value"], 0) << "no request may leave a game with no addresses";
    EXPECT_EQ(answers[2]["value"], (Json{{"CommonData", "packaged"}, {"BaseData", "packaged"}}));
    EXPECT_EQ(answers[3]["value"], "device");
    EXPECT_FALSE(Logged(answers[4], "InternetHandler")) << "not even the probe";
}

// The data folder's settings file names the server as the command line would.
TEST(StartupFaultMatrix, TheDataFolderSettingsFileNamesTheServer) {
    services_server::Server server(kPackaged, {});
    test_support::TempFolder data("trackline-startup-file");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game starts and reads it.
    std::ofstream(data.path() / "services.json") << Json{{"configUrl", server.url()}}.dump();
    const std::vector<Json> answers = Drive(data.path(), {},
                                            {Wait({{"scene", "GameUI"}}, 12), Get("ServerDataHandler.sources")});
    ASSERT_EQ(answers[0]["ok"], true) << answers[0].dump();
    EXPECT_EQ(answers[1]["value"], (Json{{"CommonData", "server"}, {"BaseData", "server"}}));
    const auto asked = server.requests();
    // The server's own record confirms that the document was really requested, beyond the game's
    // report of its source.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/BaseData.json"), asked.end());
}

// A newer version on the server asks the player through the bridge's alert; either answer
// goes on to the menu, and "Update" opens the store page first.
TEST(StartupFaultMatrix, ANewerVersionShowsTheUpdateDialog) {
    test_support::TempFolder folder("trackline-newer");
    // The server needs both documents in its folder. This one is copied unchanged, so only the
    // version in the base document differs from the packaged set.
    std::filesystem::copy_file(kPackaged / "CommonData.json", folder.path() / "CommonData.json");
    Json base = Json::parse(std::ifstream(kPackaged / "BaseData.json"));
    // 99.0 is later than the running 0.1.0 already at the first part, 99 against 0.
    base["version"]["armv7"] = "99.0";
    std::ofstream(folder.path() / "BaseData.json") << base.dump();
    services_server::Server server(folder.path(), {});
    struct Answer {
        const char* button;
        const char* logged;
        bool opened;
    } answersToTry[] = {{"NativeAlertNo", "PluginManager: update declined; going on with this version", false},
                        {"NativeAlertYes", "PluginManager: update asked for; going on with this version meanwhile", true}};
    // Both answers use the same server but separate data folders, so the second run meets the
    // dialog as a first start would.
    for (const Answer& a : answersToTry) {
        SCOPED_TRACE(a.button);
        test_support::TempFolder data("trackline-update");
        // The extra second after the dialog appears gives the start-up time to move on wrongly;
        // stage and scene are read only then, before the button is pressed.
        const std::vector<Json> answers = Drive(data.path(), Args(server.url()),
                                                {
                                                    Wait({{"visible", "NativeAlertYes"}}, 8),      // 0
                                                    {{"cmd", "advance"}, {"seconds", 1}},         // 1
                                                    Get("StartupChain.stage"),                    // 2
                                                    {{"cmd", "scene"}},                           // 3
                                                    Click(a.button),                              // 4
                                                    Wait({{"scene", "GameUI"}}, 12),              // 5
                                                    {{"cmd", "log"}, {"since", 0}},               // 6
                                                });
        ASSERT_EQ(answers[0]["ok"], true) << answers[0].dump();
        EXPECT_EQ(answers[2]["value"], "update dialog") << "the start-up waits for the answer";
        EXPECT_EQ(answers[3]["scene"], "StartScene");
        EXPECT_EQ(answers[4]["ok"], true) << answers[4].dump();
        EXPECT_EQ(answers[5]["ok"], true) << answers[5].dump();
        EXPECT_TRUE(Logged(answers[6], a.logged));
        EXPECT_TRUE(Logged(answers[6], "PluginManager: version 99.0 is out (this is 0.1.0)"));
        // Compared with the expected flag, not just required, so declining must also leave the
        // store page unopened.
        EXPECT_EQ(Logged(answers[6], "UrlOpener: https://play.google.com/store/apps/details?id=com.trackline.game (recorded"),
                  a.opened);
    }
}

}  // namespace
