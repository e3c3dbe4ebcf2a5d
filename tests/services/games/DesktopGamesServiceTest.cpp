// The desktop games service: achievements and scores kept in the preference database, read
// back by the next run, and rows that cannot be read skipped.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/sdk/DesktopGamesService.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace {

using tl::DesktopGamesService;
using tl::GamesService;

// Every test has a database in a temporary folder of its own and a service on a clock it moves by
// hand. Calling Start again stands for the next run of the game: what the new service knows can
// only come from the database.
class DesktopGamesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is opened before the service starts, because the service keeps its data in the
        // same database.
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        DesktopGamesService::Clock = [this] { return now; };
        Start();
    }
    void TearDown() override {
        // The service goes while its database is still open. The clock is cleared because its
        // lambda points into this fixture.
        service.reset();
        DesktopGamesService::Clock = nullptr;
        tl::PlayerPrefs::Close();
    }
    // A new run of the service on the same database, signed in.
    void Start() {
        // The new service is built before the assignment destroys the old one, so both exist for a
        // moment on the same database.
        service = std::make_unique<DesktopGamesService>();
        // "plain" unlocks by progress and has a second id; "steps" is incremental and needs 5
        // steps.
        service->Define({{"plain", {"plain_other"}, 0}, {"steps", {}, 5}});
        bool answered = false;
        // The callback writes to a local variable, so it has to run before Authenticate returns.
        // The assertion below relies on that.
        service->Authenticate([&](bool ok, const std::string&) { answered = ok; });
        ASSERT_TRUE(answered);
    }
    // An unknown id fails the test but lets it go on with an empty achievement, as a fatal
    // assertion cannot be used in a function that returns a value.
    GamesService::Achievement Get(const std::string& id) const {
        for (const auto& a : service->Achievements())
            if (a.id == id) return a;
        ADD_FAILURE() << "no achievement " << id;
        return {};
    }
    // Uses a connection of its own to the database file, so a test can write rows that the service
    // would not write itself.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tl::PlayerPrefs::Path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    test_support::TempFolder folder{"trackline-games-service"};
    std::int64_t now = 1000;
    std::unique_ptr<DesktopGamesService> service;
};

TEST_F(DesktopGamesServiceTest, ProgressUnlocksOnceAndNeverGoesBack) {
    const struct {
        double progress;
        bool unlocked;
        double kept;
        std::int64_t unlockTime;
    } steps[] = {
        {40, false, 40, 0},    {20, false, 40, 0},  // lower progress is ignored
        {100, true, 100, 1003}, {100, true, 100, 1003}, {10, true, 100, 1003},  // a second unlock changes nothing
    };
    // The clock moves before each report, so the third one, which unlocks, happens at 1003. The
    // reports at 1004 and 1005 must leave that time alone.
    for (const auto& s : steps) {
        ++now;
        // True means that the report was accepted, not that it changed something: a lower progress
        // returns true as well.
        EXPECT_TRUE(service->ReportProgress("plain", s.progress));
        const auto a = Get("plain");
        EXPECT_EQ(a.unlocked, s.unlocked) << s.progress;
        EXPECT_DOUBLE_EQ(a.progress, s.kept) << s.progress;
        EXPECT_EQ(a.unlockTime, s.unlockTime) << s.progress;
    }
    // The account's other id names the same achievement; unknown ids are refused.
    EXPECT_TRUE(service->ReportProgress("plain_other", 100));
    EXPECT_FALSE(service->ReportProgress("nobody", 100));
    EXPECT_EQ(service->Achievements().size(), 2u);
}

// Zero and negative steps are refused and leave the count as it was. From 4 steps, adding 9 stops
// at the goal of 5 and unlocks. A further step is still taken, but the count stays at 5. Progress
// follows the steps, so 4 of 5 gives 80.
TEST_F(DesktopGamesServiceTest, StepsAddUpToTheUnlock) {
    const struct {
        int add;
        bool taken;
        int steps;
        bool unlocked;
    } cases[] = {{2, true, 2, false}, {0, false, 2, false}, {-1, false, 2, false}, {2, true, 4, false},
                 {9, true, 5, true},  {1, true, 5, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(service->IncrementAchievement("steps", c.add), c.taken) << c.add;
        const auto a = Get("steps");
        EXPECT_EQ(a.steps, c.steps) << c.add;
        EXPECT_EQ(a.unlocked, c.unlocked) << c.add;
        EXPECT_DOUBLE_EQ(a.progress, 100.0 * c.steps / 5);
    }
    // An achievement that is not incremental takes no steps.
    EXPECT_FALSE(service->IncrementAchievement("plain", 1));
}

// The scores arrive at 1001, 1002 and 1003. The best is the middle one, so it cannot be mistaken
// for the latest, and the history keeps the lower 41 in the order reported.
TEST_F(DesktopGamesServiceTest, ScoresKeepTheBestAndTheHistoryAcrossRuns) {
    for (const std::int64_t score : {30, 55, 41}) {
        ++now;
        EXPECT_TRUE(service->ReportScore("board", score));
    }
    service->ReportProgress("plain", 100);
    Start();
    const auto boards = service->Boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].id, "board");
    EXPECT_EQ(boards[0].best, 55);
    ASSERT_EQ(boards[0].history.size(), 3u);
    EXPECT_EQ(boards[0].history[0].value, 30);
    EXPECT_EQ(boards[0].history[2].value, 41);
    EXPECT_EQ(boards[0].history[2].time, 1003);
    EXPECT_TRUE(Get("plain").unlocked);
    EXPECT_EQ(Get("plain").unlockTime, 1003);
}

// Five scores more than the limit are reported, so 1 to 5 drop out and the oldest one kept is 6.
// The first pass looks at the service that took the scores, the second at one that read them back.
TEST_F(DesktopGamesServiceTest, HistoryKeepsTheNewestScores) {
    const int reported = static_cast<int>(DesktopGamesService::kHistoryLimit) + 5;
    for (int i = 1; i <= reported; ++i) service->ReportScore("board", i);
    for (int run = 0; run < 2; ++run) {
        const auto boards = service->Boards();
        ASSERT_EQ(boards.size(), 1u);
        ASSERT_EQ(boards[0].history.size(), DesktopGamesService::kHistoryLimit);
        EXPECT_EQ(boards[0].history.front().value, 6);
        EXPECT_EQ(boards[0].history.back().value, reported);
        EXPECT_EQ(boards[0].best, reported);
        Start();
    }
}

TEST_F(DesktopGamesServiceTest, ASignedOutPlayerReportsNothingAndStaysSignedOutNextRun) {
    service->SignOut();
    EXPECT_FALSE(service->SignedIn());
    EXPECT_FALSE(service->ReportProgress("plain", 100));
    EXPECT_FALSE(service->ReportScore("board", 1));
    // Built directly and not through Start, which would sign the player in again and hide the
    // stored state.
    service = std::make_unique<DesktopGamesService>();
    EXPECT_FALSE(service->SignedIn());
    EXPECT_TRUE(service->Boards().empty());
}

TEST_F(DesktopGamesServiceTest, DamagedRowsAreLoggedAndSkipped) {
    service->ReportProgress("plain", 100);
    service->ReportScore("board", 7);
    service.reset();
    // The rows hold text where numbers belong, a value of 250 and a missing board name. They are
    // written while no service exists, so the next start is the first to meet them.
    Sql("INSERT INTO games_achievements VALUES('steps', 'yes', 50, 1, 0);"
        "INSERT INTO games_achievements VALUES('', 0, 0, 0, 0);"
        "INSERT INTO games_achievements VALUES('odd', 0, 250, 0, 0);"
        "INSERT INTO games_scores(board, score, time) VALUES('board', 'lots', 5);"
        "INSERT INTO games_scores(board, score, time) VALUES(NULL, 3, 5);");
    const std::size_t from = tl::Log::LineCount();
    Start();
    EXPECT_TRUE(tl::Log::Contains("achievement row", from));
    EXPECT_TRUE(tl::Log::Contains("(\"steps\") cannot be read; skipped", from));
    EXPECT_TRUE(tl::Log::Contains("score row", from));
    EXPECT_TRUE(Get("plain").unlocked);
    // The damaged row counts as no progress at all, while the good rows beside it still load.
    EXPECT_FALSE(Get("steps").unlocked);
    const auto boards = service->Boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].best, 7);
    EXPECT_EQ(boards[0].history.size(), 1u);
    // The skipped achievement is written again whole by its next report.
    EXPECT_TRUE(service->IncrementAchievement("steps", 5));
    // One more run shows that the report replaced the damaged row in the database and not just in
    // memory.
    Start();
    EXPECT_TRUE(Get("steps").unlocked);
}

TEST_F(DesktopGamesServiceTest, FollowsThePreferenceStoreToAnotherFile) {
    service->ReportProgress("plain", 100);
    test_support::TempFolder other{"trackline-games-other"};
    tl::PlayerPrefs::Open(other.path() / "prefs.sqlite3");
    // The same service object now answers from the other file, where nothing is unlocked. The
    // sign-in is kept per database too, so the player counts as signed out there. Going back to
    // the first file brings the unlock back.
    EXPECT_FALSE(Get("plain").unlocked);
    EXPECT_FALSE(service->SignedIn());
    tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
    EXPECT_TRUE(Get("plain").unlocked);
    // TearDown does both steps again, so closing a store that is already closed has to be allowed.
    service.reset();
    tl::PlayerPrefs::Close();
}

}  // namespace
