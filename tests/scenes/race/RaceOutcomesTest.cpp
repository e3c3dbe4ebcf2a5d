#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/race/RaceDriverTest.h"

namespace {

class RaceOutcomesTest : public RaceDriverTest {};

// A careful player in the fastest train, against a weak opponent, gets to the finish first
// and wins: the level-complete pop-up, and the keys the completion writes.
TEST_F(RaceOutcomesTest, DrivingToTheFinishFirstWins) {
    // A seed that draws strength 1 (throttle 0.6) for the opponent.
    std::uint64_t seed = 1;
    for (;; ++seed) {
        ASSERT_LT(seed, 40u);
        StartRace(seed, 4);
        Ok({{"cmd", "wait"}, {"for", {{"active", "AIPlayer"}}}, {"timeout", 12}});
        if (Get("TrainMultiPlayerManager.inteligenceLevel") == 1) break;
    }
    TearDown();
    SetUp();
    StartRace(seed, 4);
    EXPECT_EQ(RunRace(200, true), "LevelComplete");
    EXPECT_EQ(Get("TrainMultiPlayerManager.inteligenceLevel"), 1);
    EXPECT_GE(PlayerFront(), finishAt - 2.0f);
    Ok({{"cmd", "wait"}, {"for", {{"visible", "LevelComplete"}}}, {"timeout", 3}});
    EXPECT_EQ(Get("GamePlayManager.IsGameResult"), true);
    Ok({{"cmd", "advance"}, {"seconds", 2}});
    // What the completion writes: the stars of the level on record (the race's own, 31, when
    // the player has not chosen a career level), the stars shown for it, the stars over all
    // levels, the unlocked count and the coins.
    EXPECT_EQ(StoredKeys(), (std::set<std::string>{GlobalVariables::StarsKeyForLevel(31), PreferenceKeys::ShownStarsInLevelPrefix + "31",
                                                   PreferenceKeys::TotalStars, PreferenceKeys::UnlockedLevels,
                                                   PreferenceKeys::Coins}));
}

// Raced carefully from "Go", the race is won by driving well: the careful player wins some of
// the races in every offered train and most in none of them outright, and every race ends,
// in a win or a loss, within the race's time.
class RaceWinRateTest : public RaceDriverTest, public ::testing::WithParamInterface<int> {};

TEST_P(RaceWinRateTest, ACarefulPlayerWinsSomeButNotAll) {
    const int train = GetParam();
    constexpr int kRaces = 200;
    int wins = 0;
    for (int seed = 1; seed <= kRaces; ++seed) {
        StartRace(static_cast<std::uint64_t>(1000 * train + seed), train);
        const eGAME_STATE result = RunRaceFast(180.0);
        ASSERT_TRUE(result == eGAME_STATE::LevelComplete || result == eGAME_STATE::LevelFailed)
            << "race " << seed << " did not end: " << State();
        wins += result == eGAME_STATE::LevelComplete ? 1 : 0;
    }
    const double rate = static_cast<double>(wins) / kRaces;
    std::printf("Train_%d: the careful player won %d of %d races\n", train + 1, wins, kRaces);
    EXPECT_GE(rate, 0.30);
    EXPECT_LE(rate, 0.90);
}

INSTANTIATE_TEST_SUITE_P(OfferedTrains, RaceWinRateTest, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "Train_" + std::to_string(info.param + 1); });

// Both trains the same model, laid side by side just short of the finish and rolling at the
// same speed: they touch the finish in the same step, and the player gets the tie.
class RaceTieTest : public RaceDriverTest {
protected:
    std::filesystem::path RaceFolder() const override {
        return std::filesystem::path(TRACKLINE_SOURCE_DIR) / "tests" / "fixtures" / "race";
    }
};

TEST_F(RaceTieTest, BothTrainsAtTheFinishInTheSameFrameIsThePlayersWin) {
    StartRace(1);
    Ok({{"cmd", "wait"}, {"for", {{"active", "AIPlayer"}}}, {"timeout", 12}});
    const int model = Get("TrainMultiPlayerManager.randomTrain");
    TearDown();
    SetUp();
    StartRace(1, model);
    Ok({{"cmd", "wait"}, {"for", {{"active", "AIPlayer"}}}, {"timeout", 12}});
    while (Get("RaceOpponentDriver.driving") != true) Ok({{"cmd", "step"}, {"frames", 1}});
    Ok({{"cmd", "set"}, {"path", "RaceOpponentDriver.driving"}, {"value", false}});
    Ok({{"cmd", "set"}, {"path", "GamePlayManager.f_DiffInSpeed_AI"}, {"value", 0.0}});
    tl::GameObject* opponent = TrainMultiPlayerManager::Instance()->newPlayerObject2.get();
    tl::GameObject* player = const_cast<TrainMovementScript*>(Player())->gameObject();
    const std::pair<tl::GameObject*, const char*> trains[] = {{player, "Track_0"}, {opponent, "OpponentTrack"}};
    for (const auto& [train, track] : trains) {
        auto* vehicle = train->GetComponent<tl::RailVehicle>();
        vehicle->PlaceOn(tl::GameObject::Find(track)->GetComponent<tl::RailTrack>(), finishAt - 40.0f);
        vehicle->SetSpeed(12.0f);
    }
    EXPECT_EQ(RunRace(20, false), "LevelComplete");
    // Both stand against the finish: they touched it in the same step, whichever contact the
    // physics told of first.
    for (const auto& [train, track] : trains) EXPECT_TRUE(train->GetComponent<tl::RailVehicle>()->blocked()) << train->name;
}

}  // namespace
