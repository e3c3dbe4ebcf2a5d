// Signing in to the games service and what each kind of sign-in opens; the facade's games
// operations; a network or a service that is not there.
#include <gtest/gtest.h>

#include "services/games/GamesFixture.h"
#include "platform/scene/Log.h"
#include "services/games/GamesIds.h"

namespace {

using games_test::GamesTest;
using Screen = tl::GamesService::Screen;

// The network is checked before the service is asked, so no sign-in is even tried. What differs is
// how the player hears of it: requests to show a page give a message, while the sign-in at start
// and the reports stay silent.
TEST_F(GamesTest, ShowRequestsWithoutANetworkToastAndNeverAskTheService) {
    online = false;
    games_test::ScriptedService& service = Script();
    Facade().ShowLeaderboard();
    // Reading the messages also clears them, so the next check sees only the achievements request.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});
    Facade().ShowAcheivments();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});
    // The quiet sign-in at start says nothing.
    Facade().GoogleSignInOnStart();
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
    // Reports are dropped without a word.
    Facade().UnlockAchievment(GamesIds::SlotId(1));
    Facade().PushScoreToLeaderboard(GamesIds::ScoreBoardID, 5);
    handler->IncrementAchievement(GamesIds::SlotId(1), 1);
    EXPECT_EQ(service.authentications, 0);
    EXPECT_TRUE(service.reports.empty());
    EXPECT_TRUE(service.shown.empty());
    EXPECT_FALSE(handler->isSignIn);
    EXPECT_EQ(handler->signInType, SignInType::NONE);
}

TEST_F(GamesTest, EachKindOfSignInOpensItsOwnPage) {
    const struct {
        void (PluginManager::*ask)();
        SignInType type;
        std::vector<Screen> shown;
    } cases[] = {
        {&PluginManager::ShowLeaderboard, SignInType::LEADERBOARD, {Screen::Leaderboards}},
        {&PluginManager::ShowAcheivments, SignInType::ACHEIVMENTS, {Screen::Achievements}},
        {&PluginManager::GoogleSignInOnStart, SignInType::NONE, {}},
    };
    for (const auto& c : cases) {
        // The service is new for each row but the handler is not: it is still signed in from the
        // row before. One authentication per row therefore shows that each request signs in again.
        games_test::ScriptedService& service = Script();
        const std::size_t from = tl::Log::LineCount();
        (Facade().*c.ask)();
        EXPECT_EQ(service.authentications, 1) << tl::EnumToString(c.type);
        EXPECT_EQ(handler->signInType, c.type);
        EXPECT_TRUE(handler->isSignIn);
        // The page opens as a result of the sign-in, chosen by its type. The quiet sign-in with
        // NONE opens nothing.
        EXPECT_EQ(service.shown, c.shown) << tl::EnumToString(c.type);
        EXPECT_TRUE(tl::Log::Contains("Authentication::::True", from));
        EXPECT_TRUE(tl::Log::Contains("PluginManager.OnSignIn True", from));
        EXPECT_EQ(Toasts(), std::vector<std::string>{});
    }
}

TEST_F(GamesTest, GoogleSignInSignsOutWhenSignedInAndInAgainWithoutOpeningAnything) {
    games_test::ScriptedService& service = Script();
    Facade().ShowAcheivments();
    ASSERT_TRUE(handler->isSignIn);
    // Forgets the page opened by the first request, so the last check sees only what the second
    // sign-in opens.
    service.shown.clear();

    Facade().GoogleSignIn();
    EXPECT_FALSE(handler->isSignIn);
    EXPECT_EQ(service.signOuts, 1);
    // Still one: signing out does not ask the service to authenticate.
    EXPECT_EQ(service.authentications, 1);
    EXPECT_TRUE(Logged("PluginManager.OnSignOut False"));

    Facade().GoogleSignIn();
    EXPECT_TRUE(handler->isSignIn);
    EXPECT_EQ(service.authentications, 2);
    // The type has to return to NONE. Were ACHEIVMENTS left over from the first request, this
    // sign-in would open the achievements page again.
    EXPECT_EQ(handler->signInType, SignInType::NONE);
    EXPECT_TRUE(service.shown.empty());
}

TEST_F(GamesTest, AFailedSignInShowsNothingAndTellsTheFacade) {
    games_test::ScriptedService& service = Script();
    // The network is there and the service itself refuses, so the request gets as far as
    // authentication and fails in the answer.
    service.answersSignIn = false;
    Facade().ShowLeaderboard();
    EXPECT_FALSE(handler->isSignIn);
    EXPECT_TRUE(service.shown.empty());
    // The service's message follows the result directly, with nothing between them.
    EXPECT_TRUE(Logged("Authentication::::Falseunavailable"));
    EXPECT_TRUE(Logged("PluginManager.OnSignIn False"));
    EXPECT_FALSE(Logged("PluginManager.OnSignIn True"));
}

TEST_F(GamesTest, ReportsGoToTheServiceAsTheFacadeNamesThem) {
    games_test::ScriptedService& service = Script();
    // A service that refuses reports is not asked again: answers are ignored.
    service.takesReports = false;
    // Ids pass through unchanged. An unlock goes out as progress 100, a score and steps with their
    // own numbers, and each appears once although the service refused it.
    Facade().UnlockAchievment("trackline_ach_0003");
    Facade().PushScoreToLeaderboard(GamesIds::ScoreBoardID, 42);
    handler->IncrementAchievement("trackline_ach_0004", 2);
    EXPECT_EQ(service.reports, (std::vector<std::string>{"progress trackline_ach_0003 100",
                                                          "score trackline_stars_01 42", "steps trackline_ach_0004 2"}));
}

TEST_F(GamesTest, CloudSignInHandsTheSavedGameToTheCloudSave) {
    Script();
    std::string opened;
    // The hook stands in for the cloud save and gets the handler itself and the name of the saved
    // game. It must be set before the sign-in, which calls it on success.
    GooglePlayGamesHandler::CloudSave = [&](GooglePlayGamesHandler& h, const std::string& name) {
        opened = name;
        EXPECT_EQ(&h, handler);
    };
    handler->Initialize(SignInType::CLOUD_DATA);
    EXPECT_EQ(opened, "GameName");
    EXPECT_TRUE(Logged("Login Success"));
    // With a cloud save in place the handler does not mark itself initialized; the next test shows
    // that it does so when there is none.
    EXPECT_FALSE(handler->isInitialized);
}

TEST_F(GamesTest, WithoutACloudSaveTheFlowEndsAndHandsOver) {
    Script();
    int handedOver = 0;
    GooglePlayGamesHandler::LoadGameScene = [&] { ++handedOver; };
    // With no hook for the cloud save there is nothing to wait for: the handler counts as
    // initialized and asks for the game scene exactly once.
    handler->SignIn(SignInType::CLOUD_DATA);
    EXPECT_TRUE(handler->isInitialized);
    EXPECT_EQ(handedOver, 1);
}

TEST_F(GamesTest, TheFacadeDoesNothingWithoutTheGamesHandler) {
    games_test::ScriptedService& service = Script();
    // A frame has to run before the handler is really gone, and the fixture's pointer to it must
    // not be used after that.
    tl::Engine::Get().Destroy(handler);
    Frames(1);
    // Stops here if the handler still exists, since the checks below would then prove nothing
    // about a missing one.
    ASSERT_EQ(GooglePlayGamesHandler::Instance.get(), nullptr);
    Facade().ShowLeaderboard();
    Facade().GoogleSignIn();
    Facade().UnlockAchievment(GamesIds::SlotId(1));
    EXPECT_EQ(service.authentications, 0);
    EXPECT_TRUE(service.reports.empty());
}

}  // namespace
