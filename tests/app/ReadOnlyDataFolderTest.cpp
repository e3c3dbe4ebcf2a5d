// The player's progress stays visible when the data folder cannot be written, and the game
// says on screen that it cannot be saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Unprivileged.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(ReadOnlyDataFolder, TheGameShowsTheStoredBalanceAndSaysItCannotSave) {
    test_support::TempFolder data("trackline-readonly");
    // The test fills the store in its own process, with a balance and trains that differ from a
    // new player's 2500 and single train. A game that fell back to fresh values would be noticed.
    tl::PlayerPrefs::Open(data / "prefs.sqlite3");
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 1234);
    tl::PlayerPrefs::SetString("TRAINS", "1#1#0#0#0#0#0#0#0#0");
    // The store is closed before the folder loses its write permission and before the game opens
    // the same file.
    tl::PlayerPrefs::Close();
    storage_test::GiveToChild(data.path());
    storage_test::SetWritable(data.path(), false);

    app_test::ProgramRun run;
    run.args = {TRACKLINE_BINARY, "--headless", "--automation", "--scene", "GameUI", "--data-dir", data.path().string()};
    // Root passes over permission bits, so without this a test run as root could still write to
    // the folder.
    run.unprivileged = true;
    // One command a line, eight in all, each answered by one line: step 0, balance 1, notice 2,
    // write 3, balance 4, scene load 5, notice 6, quit 7.
    run.input = R"({"cmd":"step","frames":2})"
                "\n"
                R"({"cmd":"pref","key":"sTotalCoinsAvaliable"})"
                "\n"
                R"({"cmd":"find","name":"SaveNoticeTitle"})"
                "\n"
                R"({"cmd":"pref_set","key":"sTotalCoinsAvaliable","int":1300})"
                "\n"
                R"({"cmd":"pref","key":"sTotalCoinsAvaliable"})"
                "\n"
                R"({"cmd":"load","scene":"Level1"})"
                "\n"
                R"({"cmd":"find","name":"SaveNoticeTitle"})"
                "\n"
                R"({"cmd":"quit"})"
                "\n";
    const app_test::ProgramResult r = app_test::Run(run);
    // Made writable again before the first ASSERT, which would leave the test at once and skip
    // this.
    storage_test::SetWritable(data.path(), true);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = app_test::Lines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(Json::parse(lines[1])["int"], 1234) << "the stored balance, not a new player's";
    const Json notice = Json::parse(lines[2]);
    EXPECT_EQ(notice["visible"], true) << notice.dump();
    EXPECT_EQ(notice["text"], "Progress cannot be saved: the data folder is read-only");
    EXPECT_EQ(Json::parse(lines[4])["int"], 1300) << "what the player earns shows at once";
    EXPECT_EQ(Json::parse(lines[6])["visible"], true) << "in every scene";

    tl::PlayerPrefs::Open(data / "prefs.sqlite3");
    // The game showed 1300 at index 4, yet the file still holds 1234: the new balance lived only
    // in the memory of the run that has ended.
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 1234) << "the folder was never written";
    tl::PlayerPrefs::Close();
}

}  // namespace
