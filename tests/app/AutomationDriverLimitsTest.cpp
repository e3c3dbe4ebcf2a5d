// The driver takes commands from whoever holds its stdin, so every number it is given is
// checked before use, commands that advance time have an end, and commands that write files
// stay inside the folders the program allows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/AutomationDriver.h"
#include "app/AutomationRender.h"
#include "app/StopSignal.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "progress/ProgressInspectorPaths.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using tl::AutomationDriver;

// Gives each test a fresh driver running at 60 frames per game second, a preference store in a
// temporary folder, and one bound float that the set command can reach.
class AutomationDriverLimitsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        tl::Inspector::Bind("LimitsTest.speed", &speed);
        RegisterProgressInspectorPaths();
        tl::RegisterRenderAutomation(driver);
        // Marks this path's value as a file location, so that set holds it to the allowed folders
        // just as screenshot is held to them.
        driver.GuardFilePath("GameDataHandler.localGameDataPath");
    }
    // The stop request and the open preference store belong to the whole process, not to the
    // fixture. Without the reset, a test that asks for a stop would end the commands of the tests
    // after it.
    void TearDown() override {
        tl::StopSignal::Reset();
        tl::PlayerPrefs::Close();
        EngineTest::TearDown();
    }
    Json Ask(const Json& request) { return Json::parse(driver.HandleLine(request.dump())); }
    // Checks that the request failed and returns its message. A reply without an error gives an
    // empty string, so a search for the expected words then fails as well.
    std::string Refusal(const Json& request) {
        const Json a = Ask(request);
        EXPECT_FALSE(a["ok"]) << request.dump() << " -> " << a.dump();
        return a.value("error", std::string());
    }

    test_support::TempFolder folder{"trackline-driver"};
    AutomationDriver driver{1.0 / 60.0};
    float speed = 3.0f;
};

TEST_F(AutomationDriverLimitsTest, NumbersOutOfRangeAreRefusedBeforeAnythingRuns) {
    struct Case {
        Json request;
        const char* error;
    };
    // The step limit is tried one past its edge, then with a value near the top of a signed 64-bit
    // integer, then with 2^64 - 1, which fits only an unsigned one. The advance limit is the same
    // frame limit in seconds: 1000000 / 60 = 16666.67, so 20000 s would need 1200000 frames. The
    // float cases are valid doubles that lie beyond the float range of about 3.4e38.
    const Case cases[] = {
        {{{"cmd", "step"}, {"frames", 1000001}}, "at most 1000000"},
        {{{"cmd", "step"}, {"frames", 1000000000000000000LL}}, "at most 1000000"},
        {Json::parse(R"({"cmd":"step","frames":18446744073709551615})"), "at most 1000000"},
        {{{"cmd", "step"}, {"frames", 2.5}}, "whole number"},
        {{{"cmd", "advance"}, {"seconds", 1e300}}, "at most"},
        {{{"cmd", "advance"}, {"seconds", 20000}}, "at most 16666.67 s"},
        {{{"cmd", "advance"}, {"seconds", -1}}, "at least 0"},
        {{{"cmd", "wait"}, {"for", {{"log", "never"}}}, {"timeout", 1e300}}, "\"timeout\" must be at most"},
        {{{"cmd", "wait"}, {"for", {{"log", "never"}}}, {"timeout", -5}}, "at least 0"},
        {{{"cmd", "wait"}, {"for", {{"log", "never"}}}, {"timeout", "soon"}}, "must be a number"},
        {{{"cmd", "pref_set"}, {"key", "Volume"}, {"float", 1e300}}, "\"float\" is out of range"},
        {{{"cmd", "pref_set"}, {"key", "Volume"}, {"float", -1e39}}, "\"float\" is out of range"},
        {{{"cmd", "set"}, {"path", "LimitsTest.speed"}, {"value", 1e300}}, "out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Refusal(c.request).find(c.error), std::string::npos) << c.request.dump();
    }
    // The three checks here show that a refusal has no side effect: no frame ran, no preference
    // was stored and the bound float kept its starting value.
    EXPECT_EQ(tl::Time::frameCount(), 0) << "no refused command ran a frame";
    EXPECT_EQ(Ask({{"cmd", "pref"}, {"key", "Volume"}})["missing"], true);
    EXPECT_EQ(speed, 3.0f);

    // The largest values allowed still work, and read back as written.
    EXPECT_TRUE(Ask({{"cmd", "pref_set"}, {"key", "Volume"}, {"float", 3.4e38}})["ok"]);
    // The value is stored as a float, so it reads back as the float nearest to 3.4e38. Comparing
    // with the plain double literal would fail on the rounding.
    EXPECT_EQ(Ask({{"cmd", "pref"}, {"key", "Volume"}})["float"].get<double>(), static_cast<double>(3.4e38f));
    const Json waited = Ask({{"cmd", "wait"}, {"for", {{"log", "never"}}}, {"timeout", 0.05}});
    EXPECT_NE(waited["error"].get<std::string>().find("timed out after 0.05 s"), std::string::npos);
    // These are the frames of the timed-out wait alone: 0.05 s at 60 frames per second is 3.
    EXPECT_EQ(tl::Time::frameCount(), 3);
}

TEST_F(AutomationDriverLimitsTest, FileWritingCommandsKeepToTheAllowedFolders) {
    const fs::path data = folder / "data";
    fs::create_directories(data / "shots");
    fs::create_directories(folder / "elsewhere");
    // The link lies inside the allowed folder but points out of it, so comparing path text alone
    // would accept a file below it.
    fs::create_directory_symlink(folder / "elsewhere", data / "link");
    driver.AllowWritesIn(data);
    // The guarded path is a field of this instance, so the instance must exist before set can
    // reach it.
    GameDataHandler::EnsureCreated();
    tl::Renderer::Get().SetDevice(nullptr);

    // Covers a plain sibling folder, a climb out through "..", the link, the allowed folder
    // itself, which is not a file inside it, and an unrelated absolute path.
    const std::string outside[] = {
        (folder / "elsewhere" / "x.png").string(),
        (data / ".." / "elsewhere" / "x.png").string(),
        (data / "link" / "x.png").string(),  // a link inside leading out
        data.string(),
        "/etc/cron.d/x",
    };
    // Each path is tried both as a direct write target and as a setting that decides where a later
    // write goes.
    for (const std::string& path : outside) {
        EXPECT_NE(Refusal({{"cmd", "screenshot"}, {"path", path}}).find("may only write inside " + data.string()),
                  std::string::npos)
            << path;
        EXPECT_NE(Refusal({{"cmd", "set"}, {"path", "GameDataHandler.localGameDataPath"}, {"value", path}})
                      .find("--output-dir"),
                  std::string::npos)
            << path;
    }
    // A value that is not a string is refused by type, before it could be taken as a path.
    EXPECT_NE(Refusal({{"cmd", "set"}, {"path", "GameDataHandler.localGameDataPath"}, {"value", 5}}).find("string"),
              std::string::npos);
    EXPECT_NE(GameDataHandler::Instance()->localGameDataPath, "/etc/cron.d/x");

    // Inside, the commands go on as before (headless: a screenshot has no renderer to use).
    EXPECT_NE(Refusal({{"cmd", "screenshot"}, {"path", (data / "shots" / "a.png").string()}}).find("needs a renderer"),
              std::string::npos);
    const std::string inside = (data / "GameData.dat").string();
    EXPECT_TRUE(Ask({{"cmd", "set"}, {"path", "GameDataHandler.localGameDataPath"}, {"value", inside}})["ok"]);
    EXPECT_EQ(GameDataHandler::Instance()->localGameDataPath, inside);
}

TEST_F(AutomationDriverLimitsTest, AStopSignalEndsLongCommandsBetweenFramesAndEndsServing) {
    // Two frames are run first, so that the later frame count can show that the stopped commands
    // added none.
    Ask({{"cmd", "step"}, {"frames", 2}});
    tl::StopSignal::Request(SIGTERM);
    // The stop is noticed before the first frame, hence 0 of 100. The request stays pending, so
    // the wait after it is stopped too.
    EXPECT_EQ(Refusal({{"cmd", "step"}, {"frames", 100}}), "stopped by SIGTERM after 0 of 100 frames");
    EXPECT_NE(Refusal({{"cmd", "wait"}, {"for", {{"log", "never"}}}, {"timeout", 100}}).find("stopped by SIGTERM"),
              std::string::npos);
    EXPECT_EQ(tl::Time::frameCount(), 2);

    std::istringstream in("{\"cmd\":\"scene\"}\n{\"cmd\":\"scene\"}\n");
    std::ostringstream out;
    // The exit status follows the shell's convention for a process ended by a signal: 128 + 15 =
    // 143 for SIGTERM.
    EXPECT_EQ(driver.Serve(in, out), 128 + SIGTERM);
    EXPECT_EQ(out.str(), "") << "nothing more is served once a stop is asked";
}

TEST_F(AutomationDriverLimitsTest, ARequestNestedThousandsDeepIsRefusedNotFollowedDown) {
    // Following this many levels by recursion could exhaust the stack. The brackets are balanced,
    // so the text is well-formed JSON and depth is the only reason to refuse it.
    const int depth = 100000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    for (const std::string& line : {"{\"cmd\":\"wait\",\"for\":{\"x\":" + deep + "}}",
                                    "{\"cmd\":\"set\",\"path\":\"LimitsTest.speed\",\"value\":" + deep + "}"}) {
        const Json a = Json::parse(driver.HandleLine(line));
        EXPECT_FALSE(a["ok"]);
        EXPECT_NE(a["error"].get<std::string>().find("nested deeper than 64 levels"), std::string::npos) << a.dump();
    }
    // The same driver must still accept an ordinary request after the refusals.
    EXPECT_TRUE(Ask({{"cmd", "set"}, {"path", "LimitsTest.speed"}, {"value", 4.5}})["ok"]);
    EXPECT_EQ(speed, 4.5f);
}

TEST_F(AutomationDriverLimitsTest, AnOverlongLineIsAnsweredAndTheNextOneServed) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A pipe holds a limited amount, so writing the long line needs a reader at the same time.
    // From a single thread the write could block before Serve had started.
    std::thread writer([fd = fds[1]] {
        const std::string huge = "{\"cmd\":\"" + std::string(AutomationDriver::kMaxLineBytes + 10, 'x') + "\"}\n";
        const std::string rest = "{\"cmd\":\"step\",\"frames\":1}\n{\"cmd\":\"quit\"}\n";
        for (const std::string* s : {&huge, &rest}) {
            // A write to a pipe may take only part of the data, so the loop goes on from the first
            // byte not yet written.
            for (std::size_t done = 0; done < s->size();) {
                const ssize_t n = ::write(fd, s->data() + done, s->size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
    });
    std::ostringstream out;
    EXPECT_EQ(driver.Serve(fds[0], out), 0);
    writer.join();
    ::close(fds[0]);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<Json> answers;
    while (std::getline(lines, line)) answers.push_back(Json::parse(line));
    // One answer each for the overlong line, the step and the quit. The assertion stops the test
    // before a shorter list is indexed.
    ASSERT_EQ(answers.size(), 3u) << out.str().substr(0, 500);
    EXPECT_NE(answers[0]["error"].get<std::string>().find("longer than"), std::string::npos);
    // Frame 1 shows that the tail of the long line was dropped up to its newline and that the step
    // after it was read whole.
    EXPECT_EQ(answers[1]["frame"], 1);
    EXPECT_TRUE(answers[2]["ok"]);
}

}  // namespace
