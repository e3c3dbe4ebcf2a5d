// The cross-promotion against a services server on this machine serving small pictures: the
// start-up menu ad and the promoted-games slider show them, a second start works from the
// cache, a changed configuration fetches again, and a picture that is cut short, too large or
// at a plain http address never reaches the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "services/promo/PromoTestPictures.h"
#include "servicesserver/ServicesServer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using app_test::Click;
using app_test::Drive;
using app_test::Get;
using app_test::Logged;
using app_test::Wait;

// The source folder comes from a macro set by the build, so the tests start from the real packaged
// documents wherever they are run.
const std::filesystem::path kPackaged = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets/config";

// A server folder: the packaged documents with the cross-promotion switched on and pointing
// at the server itself, and the pictures it serves.
class PromoServer {
public:
    // The pictures are written first, then the server starts, and the two documents come last
    // because they contain the server's own address. The faults are a copy, so the caller's set
    // stays as it was.
    explicit PromoServer(services_server::Faults faults = {}) : folder_("trackline-promo-server") {
        // Set in every case, so a time text given by the caller is replaced.
        faults.timeText = "05-03-2021#07:08:09";
        std::filesystem::create_directories(folder_.path() / "icons");
        Write("menu.jpg", promo_test::Jpeg(600, 372));
        Write("exit.jpg", promo_test::Jpeg(600, 372, 150, 40, 40));
        const char* games[] = {"race", "cargo", "metro"};
        for (const char* g : games) {
            // A game's two files are named after the last part of its package: com.trackline.race
            // has race_L.jpg for the slide and race_I.png for the icon.
            Write(std::string("icons/") + g + "_L.jpg", promo_test::Jpeg(640, 360, 30, 120, 60));
            Write(std::string("icons/") + g + "_I.png", promo_test::Png(128, 128));
        }
        // The server is optional because it can be built only here, in the body, once the folder
        // has its content. Calling url() before this line would have no server to ask.
        server_.emplace(folder_.path(), faults);
        common_ = Json::parse(std::ifstream(kPackaged / "CommonData.json"));
        common_["MenuAd"]["excludeMenuAds"] = Json::array();
        common_["MenuAd"]["VelmoraAd"]["Landscape_Link"] = url() + "/menu.jpg";
        common_["MenuAd"]["VelmoraAd"]["PackageName"] = "com.trackline.race";
        // The order of the packages sets the slide numbers and the names of the cached files: race
        // is AD0, cargo AD1 and metro AD2. The version marks the whole set; raising it makes the
        // game fetch the slides again.
        common_["MiniMoreGames"] = {{"isEnabled", true},
                                    {"folderLocation", url() + "/icons/"},
                                    {"miniGamesPkg", {"com.trackline.race", "com.trackline.cargo", "com.trackline.metro"}},
                                    {"version", 3}};
        base_ = Json::parse(std::ifstream(kPackaged / "BaseData.json"));
        // The start-up ads in the order they are tried: 0 is the maker's own menu ad, 2 the AdMob
        // interstitial. The AdMob test below turns the order round.
        base_["MenuAds"] = {0, 2};
        base_["exitPageAdType"] = 2;
        base_["ExitGame"] = {{"gameLink", url() + "/exit.jpg"}, {"gamePackage", "com.trackline.cargo"}};
        Publish();
    }

    std::string url() const { return server_->url(); }
    // Edits made through common() and base() stay in memory until Publish writes them; a run
    // started before that still gets the old documents.
    Json& common() { return common_; }
    Json& base() { return base_; }
    // Both documents are rewritten whole in the folder of the running server, so its address stays
    // the same and a changed configuration needs no new server.
    void Publish() {
        Write("CommonData.json", common_.dump());
        Write("BaseData.json", base_.dump());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // game can ask for it. The folder must exist already, which is why the constructor creates
    // icons first.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
    }
    // The picture requests since the last call.
    std::vector<std::string> PicturesAsked() {
        // Starts where the previous call stopped. Requests for the documents and the time are
        // passed over but still counted as seen, so each call covers just the runs since the last
        // one.
        std::vector<std::string> pictures;
        const auto all = server_->requests();
        for (std::size_t i = seen_; i < all.size(); ++i) {
            const std::string& p = all[i];
            if (p.size() > 4 && (p.ends_with(".jpg") || p.ends_with(".png"))) pictures.push_back(p);
        }
        seen_ = all.size();
        return pictures;
    }
    // The game reads its documents from the root of this server and its time from /time, so the
    // tests need no outside service.
    std::vector<std::string> Args() const { return {"--config-url", url(), "--time-url", url() + "/time"}; }

private:
    // Declared before the server, so it is destroyed after it: the server is gone before its
    // folder is removed.
    test_support::TempFolder folder_;
    std::optional<services_server::Server> server_;
    Json common_, base_;
    std::size_t seen_ = 0;
};

// One finger at a fixed height, so a series of these calls is a purely horizontal move.
Json Touch(const char* phase, double x) { return {{"cmd", "touch"}, {"id", 0}, {"phase", phase}, {"x", x}, {"y", 540}}; }
// Put between the touches so that each phase gets a frame of its own.
Json Step() { return {{"cmd", "step"}, {"frames", 1}}; }

// The start-up shows the menu ad, closes it, and opens the slider from the menu's icon.
std::vector<Json> MenuAdThenSlider(const PromoServer& server, const std::filesystem::path& data) {
    // The numbers at the right are the positions of the answers, which the callers use as fixed
    // indexes; a command added in the middle shifts all the later ones. The data folder comes from
    // the caller, so passing the same one again plays a second start with its cache.
    return Drive(data, server.Args(),
                 {
                     Wait({{"visible", "MenuAd"}}, 12),                      // 0
                     Click("MenuAdImage"),                                   // 1
                     Click("MenuAdClose"),                                   // 2
                     Wait({{"scene", "GameUI"}}, 12),                        // 3
                     Wait({{"visible", "MoreGamesIcon"}}, 10),               // 4
                     Click("MoreGamesIcon"),                                 // 5
                     Wait({{"visible", "SliderMenuAd"}}, 2),                 // 6
                     Get("SliderView_Velmora.childCount"),                   // 7
                     Get("SliderMenuAdHandler.pkgs"),                        // 8
                     {{"cmd", "log"}, {"since", 0}},                         // 9
                     Get("SliderView_Velmora.ShowingItem"),                  // 10
                     Click("SliderRight"),                                   // 11
                     Get("SliderView_Velmora.ShowingItem"),                  // 12
                     Click("SliderLeft"),                                    // 13
                     Get("SliderView_Velmora.ShowingItem"),                  // 14
                     Touch("began", 1500), Step(), Touch("moved", 1400), Step(),  // 15-18: a flick to the left
                     Touch("moved", 1300), Step(), Touch("ended", 1300), Step(),  // 19-22
                     Get("SliderView_Velmora.ShowingItem"),                  // 23
                     app_test::Key("escape"),                                // 24: the back key closes the slider
                     app_test::Advance(0.1),                                 // 25
                     {{"cmd", "find"}, {"name", "SliderMenuAd"}},            // 26
                     {{"cmd", "find"}, {"name", "MoreGamesIcon"}},           // 27
                 });
}

// The slider's paging, from the answers of MenuAdThenSlider: arrows and a flick step through
// the slides and wrap at the ends; the back key closes it and the icon comes back.
void ExpectPaging(const std::vector<Json>& run, int slides) {
    // The slide in view at the start is read, not assumed to be 0. With three slides and a start
    // at 2, right must give (2 + 1) % 3 = 0, which is the wrap.
    const int first = run[10]["value"].get<int>();
    EXPECT_EQ(run[12]["value"], (first + 1) % slides) << "right: the next slide";
    EXPECT_EQ(run[14]["value"], first) << "left: back again";
    // The left arrow has brought the slider back to the first position, so the flick from x 1500
    // to 1300 must end where the right arrow did.
    EXPECT_EQ(run[23]["value"], (first + 1) % slides) << "a flick to the left: the next slide";
    // The escape key must do both: hide the slider and bring back the icon that opened it.
    EXPECT_EQ(run[26]["visible"], false);
    EXPECT_EQ(run[27]["visible"], true);
}

TEST(CrossPromotionRun, TheMenuAdAndTheSliderShowTheServedPicturesAndASecondStartUsesTheCache) {
    // The server and the data folder are shared by all four runs below. Each run builds on the
    // cache left by the one before, so their order matters.
    PromoServer server;
    test_support::TempFolder data("trackline-promo-run");
    const std::vector<Json> first = MenuAdThenSlider(server, data.path());
    // Answers 0 to 6 lead up to the open slider. If one fails, the values after it mean nothing,
    // so the test stops there and prints the answer.
    for (std::size_t i = 0; i < 7; ++i) ASSERT_EQ(first[i]["ok"], true) << i << ": " << first[i].dump();
    EXPECT_EQ(first[7]["value"], 3);
    EXPECT_EQ(first[8]["value"], (Json{"com.trackline.race", "com.trackline.cargo", "com.trackline.metro"}));
    ExpectPaging(first, 3);
    // The text stops after "(recorded" because the rest of the log line does not matter here. The
    // address was noted in the log by the click on the menu ad's picture.
    EXPECT_TRUE(Logged(first[9], "UrlOpener: https://play.google.com/store/apps/details?id=com.trackline.race (recorded"))
        << "the ad opens the promoted game's store page over https";
    auto asked = server.PicturesAsked();
    // Sorted because the order in which the pictures are requested is not part of what is tested.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/exit.jpg", "/icons/cargo_I.png", "/icons/cargo_L.jpg", "/icons/metro_I.png",
                                               "/icons/metro_L.jpg", "/icons/race_I.png", "/icons/race_L.jpg", "/menu.jpg"}));
    // Seven files for eight requests: the exit page's picture is not in this list, and it is the
    // one asked for again at the second start.
    for (const char* file : {"velmora_ad.jpg", "AD0.jpg", "AD0_I.png", "AD1.jpg", "AD1_I.png", "AD2.jpg", "AD2_I.png"})
        EXPECT_TRUE(std::filesystem::exists(data.path() / file)) << file;

    const std::vector<Json> second = MenuAdThenSlider(server, data.path());
    for (std::size_t i = 0; i < 7; ++i) ASSERT_EQ(second[i]["ok"], true) << i << ": " << second[i].dump();
    EXPECT_EQ(second[7]["value"], 3);
    EXPECT_TRUE(Logged(second[9], "Cross-promotion: the menu ad of com.trackline.race is cached"));
    ExpectPaging(second, 3);
    // Only the exit page's picture is fetched at every start; the rest comes from the cache.
    EXPECT_EQ(server.PicturesAsked(), (std::vector<std::string>{"/exit.jpg"}));

    // Another promoted app for the menu ad: its picture is fetched again, the slides are not.
    server.common()["MenuAd"]["VelmoraAd"]["PackageName"] = "com.trackline.metro";
    // The picture's link is unchanged; the package name alone makes the cached menu ad out of
    // date.
    server.Publish();
    const std::vector<Json> third = MenuAdThenSlider(server, data.path());
    ASSERT_EQ(third[0]["ok"], true) << third[0].dump();
    asked = server.PicturesAsked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/menu.jpg"), asked.end());
    // One slide stands for the set. Its version is still 3, so the cached slides remain valid.
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "/icons/race_L.jpg"), asked.end());

    // A new version of the promoted set: its pictures are fetched again.
    server.common()["MiniMoreGames"]["version"] = 4;
    // Here the version changes and the menu ad's package stays metro. The third run has cached
    // that ad, so this time the slides are fetched and /menu.jpg is not: the two caches expire
    // independently.
    server.Publish();
    const std::vector<Json> fourth = MenuAdThenSlider(server, data.path());
    ASSERT_EQ(fourth[6]["ok"], true) << fourth[6].dump();
    asked = server.PicturesAsked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/icons/race_L.jpg"), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "/menu.jpg"), asked.end());
}

// Both cases spoil one of cargo's two pictures. A game needs its slide and its icon, so either
// fault must remove cargo whole and leave the other two games alone.
TEST(CrossPromotionRun, AFaultyPictureIsDiscardedAndItsSlotHidden) {
    struct Case {
        const char* name;
        // Given relative to the server's folder without a leading slash, unlike the request paths
        // that PicturesAsked returns.
        std::string bad;  // the file served wrongly
        bool truncate;
        const char* logged;
    } cases[] = {
        {"a slide cut short", "icons/cargo_L.jpg", true, "AD1.jpg from {url}/icons/cargo_L.jpg discarded: the JPEG picture is cut short"},
        {"an icon too large", "icons/cargo_I.png", false, "AD1_I.png from {url}/icons/cargo_I.png discarded: the picture is 3145728 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the fault of the first does not carry over into the second.
        services_server::Faults faults;
        (c.truncate ? faults.truncated : faults.oversizePicture).insert(c.bad);
        PromoServer server(faults);
        test_support::TempFolder data("trackline-promo-fault");
        const std::vector<Json> run = MenuAdThenSlider(server, data.path());
        // The slider must still open with a faulty picture in the set. Paging is not checked here,
        // though the same commands run.
        ASSERT_EQ(run[6]["ok"], true) << run[6].dump();
        // Three games less cargo. The package list closes up, so metro follows race with no gap
        // where cargo was.
        EXPECT_EQ(run[7]["value"], 2) << "only the whole games are offered";
        EXPECT_EQ(run[8]["value"], (Json{"com.trackline.race", "com.trackline.metro"}));
        std::string logged = c.logged;
        // The server's address is known only once it runs, so the table holds a placeholder, whose
        // length is the 5.
        logged.replace(logged.find("{url}"), 5, server.url());
        EXPECT_TRUE(Logged(run[9], logged)) << logged << "\n" << run[9].dump(1);
        // Not both files may be there. The good half may remain: with the slide cut short,
        // AD1_I.png can exist without AD1.jpg.
        EXPECT_FALSE(std::filesystem::exists(data.path() / "AD1.jpg") && std::filesystem::exists(data.path() / "AD1_I.png"));
    }
}

TEST(CrossPromotionRun, AnHttpPictureAddressIsRefusedAndTheGameGoesOn) {
    PromoServer server;
    // Names ending in .invalid are reserved and do not resolve, so this needs no real host. The
    // check on the log text shows that the address was refused before any download, not that a
    // connection failed. The test server's own plain http addresses are accepted because they are
    // on this machine.
    server.common()["MenuAd"]["VelmoraAd"]["Landscape_Link"] = "http://trackline.invalid/menu.jpg";
    server.Publish();
    test_support::TempFolder data("trackline-promo-http");
    const std::vector<Json> run = Drive(data.path(), server.Args(),
                                        {Wait({{"scene", "GameUI"}}, 12), Get("MenuAdHandler_Velmora.isAdLoaded"),
                                         {{"cmd", "log"}, {"since", 0}}});
    // Reaching GameUI without a click on any ad is the main point: a refused picture must not hold
    // up the start.
    ASSERT_EQ(run[0]["ok"], true) << run[0].dump();
    EXPECT_TRUE(Logged(run[2], "Cross-promotion: velmora_ad.jpg not downloaded: http://trackline.invalid/menu.jpg refused "
                               "(plain http outside this machine)"));
    EXPECT_TRUE(Logged(run[2], "MenuAdHandler_Velmora: no menu ad to show; on to the game"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "velmora_ad.jpg"));
}

// The escape key has three meanings in this run: it closes the menu ad, opens the exit page at the
// title, and on that page returns to the game.
TEST(CrossPromotionRun, TheBackKeyAtTheTitleOpensTheExitPageWithThePromotedGame) {
    PromoServer server;
    test_support::TempFolder data("trackline-promo-exit");
    const std::vector<Json> run = Drive(data.path(), server.Args(),
                                        {
                                            Wait({{"visible", "MenuAd"}}, 12),        // 0
                                            app_test::Key("escape"),                  // 1: closes the menu ad
                                            Wait({{"scene", "TitlePage"}}, 4),        // 2
                                            app_test::Key("escape"),                  // 3
                                            Wait({{"visible", "ExitGamePage"}}, 2),   // 4
                                            Click("ExitDownload"),                    // 5
                                            app_test::Key("escape"),                  // 6: stays in the game
                                            app_test::Advance(0.2),                   // 7
                                            {{"cmd", "find"}, {"name", "ExitGamePage"}},  // 8
                                            {{"cmd", "log"}, {"since", 0}},           // 9
                                        });
    // The steps up to the click on the download must succeed, or the later checks on the page and
    // the log would prove nothing.
    for (std::size_t i = 0; i < 6; ++i) ASSERT_EQ(run[i]["ok"], true) << i << ": " << run[i].dump();
    EXPECT_EQ(run[8]["visible"], false);
    EXPECT_TRUE(Logged(run[9], "UrlOpener: https://play.google.com/store/apps/details?id=com.trackline.cargo (recorded"));
    // The last escape closed the exit page; this makes sure it was not also taken as a wish to
    // quit.
    EXPECT_FALSE(Logged(run[9], "Exit: the player leaves the game"));
}

// The start-up menu ad's AdMob entry, by what the network does: a loaded interstitial shows in
// "BaseScene" and its close goes on to the game; without one the next entry (the own ad)
// shows, also when the network is too slow to answer within the start-up's wait.
TEST(CrossPromotionRun, TheStartupAdmobEntryShowsTheInterstitialOrPassesOn) {
    // Two cases in which an interstitial shows and two in which the own ad must step in. The flags
    // choose the commands to send as well as the results to expect.
    struct Case {
        const char* name;
        // How the desktop ad network behaves. A loadDelay of 0.5 answers well within the
        // start-up's wait of 10 s, while 20 is beyond it, so "fill" then counts as no ad.
        Json network;
        bool interstitial;  // else the own menu ad
        bool playerCloses;  // else it closes itself
        const char* logged;
    } cases[] = {
        {"loaded", {{"result", "fill"}, {"loadDelay", 0.5}}, true, true, "Desktop ad network ADMOB: Interstitial watched"},
        {"closed early", {{"result", "close-early"}, {"loadDelay", 0.5}}, true, false,
         "Desktop ad network ADMOB: Interstitial closed early"},
        {"not loaded", {{"result", "fail-load"}, {"loadDelay", 0.5}}, false, false,
         "MenuAdHandler_Velmora: no AdMob interstitial ready; trying the next start-up ad"},
        {"too slow", {{"result", "fill"}, {"loadDelay", 20}}, false, false,
         "AdmobHandler_Velmora: no answer to the start-up interstitial within 10 s; going on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoServer server;
        // AdMob comes first and the own ad second, so the own ad shows up here only as the
        // fallback.
        server.base()["MenuAds"] = {2, 0};
        server.base()["DesktopAdNetworks"] = {{"ADMOB", c.network}};
        server.Publish();
        // A new folder for each case, so the cached picture written next is all the game finds
        // from an earlier run.
        test_support::TempFolder data("trackline-promo-admob");
        // The own ad's picture is fetched only when it comes first; an earlier run cached it.
        std::ofstream(data.path() / "velmora_ad.jpg", std::ios::binary) << promo_test::Jpeg(600, 372);
        // Answers 0 to 3 are a frame into "BaseScene", once its screen has started.
        std::vector<Json> commands = {
            Wait({{"scene", "BaseScene"}}, 20), {{"cmd", "step"}, {"frames", 2}},  // 0
            {{"cmd", "scene"}},                                                   // 1
            Get("DesktopAdScreen.open"),                                          // 2
            Get("DesktopAdScreen.network"),                                       // 3
        };
        // Both branches add exactly three commands, so the answers that follow have the same
        // numbers in every case.
        if (c.interstitial) {
            commands.push_back(app_test::Advance(3.2));                                      // 4
            // In the case that closes early there is nothing to click: a short advance takes the
            // place of the click and keeps the numbering.
            commands.push_back(c.playerCloses ? Click("AdClose") : app_test::Advance(0.1));  // 5
            commands.push_back(Wait({{"scene", "TitlePage"}}, 2));                           // 6
        } else {
            commands.push_back(Wait({{"visible", "MenuAd"}}, 2));  // 4
            commands.push_back(Click("MenuAdClose"));               // 5
            commands.push_back(Wait({{"scene", "TitlePage"}}, 2));  // 6
        }
        commands.push_back(Get("DesktopAdScreen.open"));     // 7
        commands.push_back(Wait({{"scene", "GameUI"}}, 6));  // 8
        commands.push_back({{"cmd", "log"}, {"since", 0}});  // 9
        std::vector<Json> run = Drive(data.path(), server.Args(), commands);
        // Checked before it is removed, since the loop below no longer sees it.
        ASSERT_EQ(run[1]["ok"], true) << run[1].dump();
        // The extra step shifted everything after it by one. Once it is gone, the scene answer
        // moves from 2 to 1 and the numbers beside the commands fit.
        run.erase(run.begin() + 1);  // the step
        for (std::size_t i = 0; i < 9; ++i) ASSERT_EQ(run[i]["ok"], true) << i << ": " << run[i].dump();
        // The start-up ad screen must keep index 1 in the scene list; moving it would break the
        // link between the screen and its ads.
        EXPECT_EQ(run[1]["buildIndex"], 1) << "the ad networks know the start-up ad screen by its index";
        // When the load failed or came too late, no ad screen may be open at this point.
        EXPECT_EQ(run[2]["value"], c.interstitial);
        if (c.interstitial) {
            EXPECT_EQ(run[3]["value"], "ADMOB");
        }
        // However the ad ended, its screen must be closed again by the time the title is reached.
        EXPECT_EQ(run[7]["value"], false);
        EXPECT_TRUE(Logged(run[9], c.logged)) << c.logged;
        // The own ad's log line must appear exactly when no interstitial was shown, so a run with
        // both or with neither fails.
        EXPECT_EQ(Logged(run[9], "MenuAdHandler_Velmora: menu ad of"), !c.interstitial) << "one start-up ad a run";
    }
}

// Every click on one of the maker's own ads (the menu ad, the exit page's game, a slide's
// download) is reported once, with the store page it opens.
TEST(CrossPromotionRun, AClickOnTheMakersOwnAdIsReportedOnce) {
    PromoServer server;
    test_support::TempFolder data("trackline-promo-clicks");
    // Reads from the start of the log each time, so the counts below are running totals, not the
    // clicks of one step.
    const Json log = {{"cmd", "log"}, {"since", 0}};
    const std::vector<Json> run = Drive(data.path(), server.Args(),
                                        {
                                            Wait({{"visible", "MenuAd"}}, 12),       // 0
                                            log,                                     // 1
                                            Click("MenuAdImage"),                    // 2
                                            log,                                     // 3
                                            app_test::Key("escape"),                 // 4
                                            Wait({{"scene", "TitlePage"}}, 4),       // 5
                                            app_test::Key("escape"),                 // 6
                                            Wait({{"visible", "ExitGamePage"}}, 2),  // 7
                                            Click("ExitDownload"),                   // 8
                                            log,                                     // 9
                                            app_test::Key("escape"),                 // 10
                                            Wait({{"scene", "GameUI"}}, 12),         // 11
                                            Wait({{"visible", "MoreGamesIcon"}}, 10),  // 12
                                            Click("MoreGamesIcon"),                  // 13
                                            Wait({{"visible", "SliderMenuAd"}}, 2),  // 14
                                            log,                                     // 15
                                            // The slide in view answers; the others may be out of reach.
                                            Click("SlideDownload0"), log,            // 16, 17
                                            Click("SlideDownload1"), log,            // 18, 19
                                            Click("SlideDownload2"), log,            // 20, 21
                                        });
    // Stops before 16 on purpose: a click on a slide out of view may fail, and that is allowed.
    for (std::size_t i = 0; i < 16; ++i) ASSERT_EQ(run[i]["ok"], true) << i << ": " << run[i].dump();
    // Counts the lines that contain the text, adding 1 for each match; a line with the text twice
    // still counts once.
    const auto count = [](const Json& answer, const std::string& text) {
        long n = 0;
        for (const auto& line : answer["lines"]) n += line.get<std::string>().find(text) != std::string::npos;
        return n;
    };
    const std::string reported = "Analytics: VelmoraAd_Clicked";
    const std::string opened = "UrlOpener: https://play.google.com/store/apps/details?id=";
    EXPECT_EQ(count(run[1], reported), 0) << "showing an ad is no click";
    EXPECT_EQ(count(run[3], reported), 1) << "the menu ad";
    // Still a running total: one from the menu ad and one from the exit page.
    EXPECT_EQ(count(run[9], reported), 2) << "the exit page's game";
    EXPECT_EQ(count(run[15], reported), 2) << "opening the slider is no click";
    // The slide in view is not known beforehand, so all three buttons are tried and the expected
    // total grows by the clicks that succeed.
    long slideClicks = 0;
    for (std::size_t i = 16; i <= 20; i += 2) {
        // A refused click adds 0, so the log right after it must show no new report. If slides 0
        // and 2 answered, the totals would be 3, 3 and 4.
        slideClicks += run[i]["ok"].get<bool>();
        EXPECT_EQ(count(run[i + 1], reported), 2 + slideClicks) << "slide click " << i;
    }
    // Without this, the loop would pass even if none of the buttons could be clicked.
    EXPECT_GE(slideClicks, 1) << "the slide in view can be clicked";
    // Compared on the last log, which covers the menu ad, the exit page and the slides together: a
    // report without a store page, or a page without a report, upsets the balance.
    EXPECT_EQ(count(run[21], opened), count(run[21], reported)) << "each report with its store page";
}

// With the packaged documents (no service addresses) nothing of this shows.
TEST(CrossPromotionRun, ThePackagedConfigurationShowsNothing) {
    test_support::TempFolder data("trackline-promo-packaged");
    // No arguments are passed, so the game is not pointed at any test server and uses the
    // documents it comes with.
    const std::vector<Json> run = Drive(data.path(), {},
                                        {Wait({{"scene", "GameUI"}}, 12), app_test::Advance(1),
                                         {{"cmd", "find"}, {"name", "MoreGamesIcon"}},
                                         {{"cmd", "find"}, {"name", "BTN_MORE_GAMES"}}, {{"cmd", "find"}, {"name", "PromoCanvas"}}});
    ASSERT_EQ(run[0]["ok"], true) << run[0].dump();
    EXPECT_EQ(run[2]["found"], false);
    // Looser than the checks around it: this button may exist, as long as it is not visible.
    EXPECT_NE(run[3]["visible"], true);
    EXPECT_EQ(run[4]["found"], false) << "the promotion's panels are not even made";
    // Pictures must not have been stored either, as a cached file would mean that something was
    // fetched despite the missing addresses.
    for (const char* file : {"velmora_ad.jpg", "AD0.jpg", "ExitGame.jpg"}) EXPECT_FALSE(std::filesystem::exists(data.path() / file));
}

}  // namespace
