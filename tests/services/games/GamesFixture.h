/*
 * Sets up the games handler for tests and lets them choose what stands behind it. By default
 * requests go from the facade through the handler to the desktop service, which stores its data in
 * a temporary database. A test that calls Script puts a recording service in its place and
 * compares the recorded text with what it expects. The clock and the connectivity check read
 * fixture members each time they are called, so changing now or online takes effect at once. Those
 * hooks are static and have to be cleared before the fixture goes away.
 */
#pragma once

// The services object with the games handler on it, a preference store of the test's own, a
// fresh desktop games service on a clock the test sets, and the network as the test says.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"
#include "platform/sdk/DesktopGamesService.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/PluginManager.h"
#include "services/games/GooglePlayGamesHandler.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace games_test {

// A games service that answers as the test says and remembers what it was asked.
class ScriptedService : public tl::GamesService {
public:
    bool answersSignIn = true;
    bool takesReports = true;
    int authentications = 0;
    int signOuts = 0;
    std::vector<std::string> reports;  // "progress <id> <value>", "steps <id> <n>", "score <board> <value>"
    std::vector<Screen> shown;

    void Configure() override {}
    // Answers before returning, so a test can check the outcome on its next line. The state is set
    // first, so code run by the callback already sees it.
    void Authenticate(Authenticated done) override {
        ++authentications;
        signedIn_ = answersSignIn;
        done(answersSignIn, answersSignIn ? "" : "unavailable");
    }
    void SignOut() override {
        ++signOuts;
        signedIn_ = false;
    }
    bool SignedIn() const override { return signedIn_; }
    std::string PlayerName() const override { return "Tester"; }
    // The report is recorded before the answer is given, so refused reports show up too. The
    // progress is cut to a whole number, which makes 100.0 read "100".
    bool ReportProgress(const std::string& id, double progress) override {
        reports.push_back("progress " + id + " " + std::to_string(static_cast<int>(progress)));
        return takesReports;
    }
    bool IncrementAchievement(const std::string& id, int steps) override {
        reports.push_back("steps " + id + " " + std::to_string(steps));
        return takesReports;
    }
    bool ReportScore(const std::string& board, std::int64_t score) override {
        reports.push_back("score " + board + " " + std::to_string(score));
        return takesReports;
    }
    void ShowScreen(Screen screen) override { shown.push_back(screen); }
    std::vector<Achievement> Achievements() const override { return {}; }
    std::vector<Board> Boards() const override { return {}; }
    void Define(std::vector<Definition>) override {}

private:
    bool signedIn_ = false;
};

class GamesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        tl::NativeCompanion::Reset();
        tl::SceneManager::ResetState();
        tl::SceneManager::Register("Start", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Start"));
        // Drops a service left installed by an earlier test. The clock and connectivity are in
        // place before the plugin objects are created, so their first frame already runs under the
        // test's conditions.
        tl::GamesService::Install(nullptr);
        tl::DesktopGamesService::Clock = [this] { return now; };
        GooglePlayGamesHandler::Connectivity = [this] { return online; };
        PluginManager::EnsureCreated();
        Frames(1);
        handler = GooglePlayGamesHandler::Instance.get();
        ASSERT_NE(handler, nullptr);
        // Throws away native calls made during set-up, so Toasts reports only what the test
        // causes.
        tl::NativeCompanion::TakeRecord();
    }
    void TearDown() override {
        GooglePlayGamesHandler::Connectivity = nullptr;
        GooglePlayGamesHandler::CloudSave = nullptr;
        GooglePlayGamesHandler::LoadGameScene = nullptr;
        tl::DesktopGamesService::Clock = nullptr;
        tl::GamesService::Install(nullptr);
        tl::NativeCompanion::Reset();
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        // Closed after the engine is taken down, so objects that go with it still find the store
        // open.
        tl::PlayerPrefs::Close();
    }
    // Puts in a scripted service and answers it.
    ScriptedService& Script() {
        auto service = std::make_unique<ScriptedService>();
        // The reference is taken before ownership moves to the games service. It is good only
        // while this service stays installed, so a test must not use it after calling Script
        // again.
        ScriptedService& s = *service;
        tl::GamesService::Install(std::move(service));
        return s;
    }
    // Taking the record empties it: a message is returned once, and other native calls recorded so
    // far are dropped with it.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const tl::NativeCall& c : tl::NativeCompanion::TakeRecord())
            if (c.method == "showMessage") out.push_back(c.args.at(0));
        return out;
    }
    PluginManager& Facade() { return *PluginManager::Instance(); }

    test_support::TempFolder folder{"trackline-games"};
    bool online = true;
    std::int64_t now = 1700000000;  // 2023-11-14
    GooglePlayGamesHandler* handler = nullptr;
};

}  // namespace games_test
