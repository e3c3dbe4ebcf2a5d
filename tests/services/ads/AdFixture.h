/*
 * Builds the common world for the ad tests: an engine with stored preferences, three registered
 * scenes with Level1 loaded, the services object and a base document that a test can replace. A
 * test normally picks a document, makes a request through facade, runs frames with Seconds and
 * then reads what happened. Results come from three records: the networks' requests, the log and
 * the native calls. These and several PluginManager fields are static, so they are reset around
 * each test.
 */
#pragma once

// A world with the services object and a base document of the test's choosing, online: the
// ad walk, the desktop networks and the full-screen ad, with what the player hears recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/MainThreadQueue.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServerDocument.h"
#include "services/StartupChain.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

class AdTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        EngineTest::SetUp();
        // Opened in the test's own folder before the services object is created, so that object
        // never meets preferences from another run.
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        tl::NativeCompanion::Reset();
        tl::MainThreadQueue::Clear();
        tl::DesktopAdNetwork::ResetAll();
        tl::DesktopAdScreen::SetPictureFolder(folder.path());
        tl::SceneManager::ResetState();
        tl::SceneManager::Register("Start", [] {}, 0);
        tl::SceneManager::Register("BaseScene", [] {}, 1);
        tl::SceneManager::Register("Level1", [] {}, 2);
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level1"));
        // Static fields keep their values between tests, so rotation and fail count are set back
        // before the services object is created.
        PluginManager::RotationInterstitialAdsPreference = -1;
        PluginManager::RotationRewardedAdsPreference = -1;
        PluginManager::LevelFailCount = 0;
        PluginManager::MainThreadOnRewardedFinished = nullptr;
        PluginManager::RewardVideoMiddleClosed = nullptr;
        PluginManager::NoRewardedVideoAdsFound = nullptr;
        facade = PluginManager::EnsureCreated();
        ASSERT_NE(facade, nullptr);
        Frames(1);  // first tick: the packaged documents are read
        data = ServerDataHandler::Instance();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->BaseData, nullptr);
        // Comes last because it goes through the StartupChain instance, and after the first tick,
        // so the tests start online whatever that tick left.
        SetOnline(true);
    }
    void TearDown() override {
        PluginManager::MainThreadOnRewardedFinished = nullptr;
        PluginManager::RewardVideoMiddleClosed = nullptr;
        PluginManager::NoRewardedVideoAdsFound = nullptr;
        tl::DesktopAdNetwork::ResetAll();
        tl::DesktopAdScreen::SetPictureFolder({});
        tl::NativeCompanion::Reset();
        tl::MainThreadQueue::Clear();
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        // Mirrors SetUp: the preferences were opened after the engine and stay open until it is
        // torn down.
        tl::PlayerPrefs::Close();
    }

    static std::string FixtureText(const std::string& name) {
        std::ifstream in(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "tests/fixtures/ads" / name);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_FALSE(s.str().empty()) << name;
        return s.str();
    }
    // The base document: the fixture read over the built-in values, as the loader reads one.
    void UseDocument(const std::string& text) {
        auto read = ReadServerDocument(text, ServerDataHandler::BuiltInBaseData());
        // A failed assertion leaves only this function, so the test goes on with the previous
        // document.
        ASSERT_TRUE(read.error.empty()) << read.error;
        // Replaces the whole document, so a pointer or reference into the old one must not be kept
        // across this call.
        data->BaseData = std::make_unique<BaseData>(read.document);
    }
    void UseFixture(const std::string& name) { UseDocument(FixtureText(name)); }
    void SetOnline(bool online) { StartupChain::Instance()->isInternetAvailable = online; }

    // Adding 0.5 rounds to the nearest frame: 0.5 seconds gives 30 frames even if the division
    // lands just below 30.
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5), kDt); }

    // What the networks were asked for since the last call.
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> all = tl::DesktopAdNetwork::Requests();
        // A reset is noticed by the record being shorter than the position kept, so call this
        // right after ResetAll: with 4 seen and 0 recorded, the position returns to 0.
        if (seen_ > all.size()) seen_ = 0;  // the record was reset meanwhile
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // Taking the record uses up the other native calls as well; only the messages are
        // returned.
        for (const tl::NativeCall& c : tl::NativeCompanion::TakeRecord())
            if (c.method == "showMessage") out.push_back(c.args.at(0));
        return out;
    }
    // The networks the facade asked, in order, from the log line index `since` on.
    static std::vector<std::string> Asked(bool rewarded, std::size_t since) {
        // The prefix must start the line, and its trailing space leaves just the network:
        // "PluginManager.RequestInterstitial VUNGLE" gives "VUNGLE".
        const std::string prefix = rewarded ? "PluginManager.RequestRewardedVideoAd " : "PluginManager.RequestInterstitial ";
        std::vector<std::string> out;
        for (const std::string& line : tl::Log::Lines(since))
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }
    bool AdOpen() const { return tl::DesktopAdScreen::IsOpen(); }
    // The current ad is read only while one is open; otherwise the result is empty, which the
    // tests compare as "nothing shown".
    std::string AdNetwork() const { return AdOpen() ? tl::DesktopAdScreen::Current().network : ""; }

    // As a member it exists before SetUp and is destroyed after TearDown, so the preferences file
    // is closed before its folder goes.
    test_support::TempFolder folder{"trackline-ads"};
    PluginManager* facade = nullptr;
    ServerDataHandler* data = nullptr;

private:
    std::size_t seen_ = 0;
};
