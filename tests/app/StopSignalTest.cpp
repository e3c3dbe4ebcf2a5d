// SIGTERM and SIGINT end an automation run cleanly, whether it is waiting for a command or
// in the middle of a long one: the frame in progress finishes, the stores close, and the exit
// status says which signal it was.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Moment {
    const char* name;
    int signal;
    const char* secondCommand;  // sent after the write; empty: the game waits for input
};

TEST(StopSignal, EndsTheRunCleanlyIdleOrBusy) {
    const Moment moments[] = {
        {"idle, SIGTERM", SIGTERM, ""},
        {"idle, SIGINT", SIGINT, ""},
        {"in a million-frame step, SIGTERM", SIGTERM, R"({"cmd":"step","frames":1000000})"},
        {"in a long wait, SIGINT", SIGINT, R"({"cmd":"wait","for":{"log":"never"},"timeout":10000})"},
    };
    for (const Moment& m : moments) {
        test_support::TempFolder data("trackline-signal");
        app_test::ProgramRun run;
        run.args = {TRACKLINE_BINARY, "--headless", "--automation", "--scene", "GameUI", "--data-dir", data.path().string()};
        run.input = std::string(R"({"cmd":"pref_set","key":"sTotalCoinsAvaliable","int":4321})") + "\n" + m.secondCommand + "\n";
        run.keepInputOpen = true;  // a driver that never says quit
        run.timeoutSeconds = 60;
        bool sent = false;
        run.watch = [&](pid_t pid, const std::string& out) {
            if (sent || out.find('\n') == std::string::npos) return;
            // The write is answered; give a long command a moment to be well under way. A moment
            // only: a million frames of an empty scene take the engine a fifth of a second.
            if (*m.secondCommand) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::kill(pid, m.signal);
            sent = true;
        };
        const app_test::ProgramResult r = app_test::Run(run);
        ASSERT_FALSE(r.timedOut) << m.name << ": the signal did not end the run";
        EXPECT_EQ(r.exitCode, 128 + m.signal) << m.name << "\n" << r.err;
        const auto answers = app_test::Lines(r.out);
        ASSERT_EQ(answers.size(), *m.secondCommand ? 2u : 1u) << m.name << ": " << r.out;
        EXPECT_TRUE(Json::parse(answers[0])["ok"]);
        if (*m.secondCommand) {
            const Json a = Json::parse(answers[1]);
            EXPECT_FALSE(a["ok"]);
            EXPECT_NE(a["error"].get<std::string>().find("stopped by SIG"), std::string::npos) << a.dump();
        }
        // Closed as on a normal quit: the log says so and the store's log is folded back in.
        EXPECT_NE(tl::Files::ReadAll(data / "trackline.log").value_or("").find("Trackline stopped"), std::string::npos)
            << m.name;
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal")) << m.name;
        tl::PlayerPrefs::Open(data / "prefs.sqlite3");
        EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 4321) << m.name;
        tl::PlayerPrefs::Close();
    }
}

}  // namespace
