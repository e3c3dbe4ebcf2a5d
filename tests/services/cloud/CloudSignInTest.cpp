// A games-service sign-in for the cloud save runs the game's cloud save and ends in the
// handler's hand-over, with the cloud on and with it off.
#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"
#include "progress/GameDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/cloud/CloudSave.h"
#include "services/cloud/CloudTestSupport.h"
#include "services/games/GamesFixture.h"
#include "servicesserver/CloudServer.h"

namespace {

class CloudSignInTest : public games_test::GamesTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below use its folder. The configuration is
        // copied before a test changes its address.
        GamesTest::SetUp();
        saved = ServicesConfig::Current();
        tl::MainThreadQueue::Clear();
        records = GameDataHandler::EnsureCreated();
        // Set before the frame below, so that the record is made in the test's folder and not at
        // the usual path.
        records->localGameDataPath = (folder / "GameData.dat").string();
        Frames(1);
        // Replaces the step that would load the game scene, so a hand-over is counted and no scene
        // is loaded.
        GooglePlayGamesHandler::LoadGameScene = [this] { ++handOvers; };
    }
    void TearDown() override {
        ServicesConfig::Current() = saved;
        GamesTest::TearDown();
    }

    ServicesConfig saved;
    GameDataHandler* records = nullptr;
    int handOvers = 0;
};

TEST_F(CloudSignInTest, TheSignInForTheCloudSaveUploadsAndHandsOver) {
    Script();
    cloud_server::Server server;
    ServicesConfig::Current().CloudURL = server.url();
    // Changed in memory and not saved here, so the upload has to come from the record in use.
    records->GameData->isRated = true;

    handler->SignIn(SignInType::CLOUD_DATA);
    // Both conditions are needed: the hand-over can come while the upload is still out, and the
    // server's body is read below.
    ASSERT_TRUE(cloud_test::RunUntil([&] { return handler->isInitialized && !CloudSave::ForThisRun().Busy(); }));
    EXPECT_TRUE(Logged("Login Success"));
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(GameData::FromJson(server.Body("GameName")), records->GameData);
}

TEST_F(CloudSignInTest, WithTheCloudOffTheSignInSaysSoAndHandsOverWithoutARequest) {
    Script();
    ServicesConfig::Current().CloudURL.clear();
    const std::uint64_t sent = tl::HttpClient::RequestsStarted();

    handler->SignIn(SignInType::CLOUD_DATA);
    // Checked without playing any frames: with the cloud off the sign-in finishes within the call.
    EXPECT_TRUE(handler->isInitialized);
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(Logged("CloudSave: no cloud folder is set"));
    EXPECT_EQ(tl::HttpClient::RequestsStarted(), sent);
}

}  // namespace
