// The career's economy: a player who earns three stars in most levels meets every gate by
// stars, and one who earns two stars everywhere pays every gate with coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"
#include "data/themes/ThemeCatalog.h"
#include "economy/Economy.h"

namespace {

namespace fs = std::filesystem;
using tl::economy::Table;

// The game's own prices do not matter to the gates.
const std::vector<int> kPrices{0, 1500, 3000, 5000, 8000};

std::vector<tl::LevelFile> GameLevels() {
    tl::ThemeCatalog::Load({fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "themes"});
    std::vector<tl::LevelFile> levels;
    for (const fs::path& file : tl::LevelFileReader::ListFolder(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels")) {
        const auto r = tl::LevelFileReader::Load(file);
        EXPECT_TRUE(r.ok()) << file;
        if (r.ok()) levels.push_back(*r.level);
    }
    return levels;
}

// `count` copies of the small completable level, numbered from 1, paying `rewards`.
std::vector<tl::LevelFile> Career(int count, const std::vector<int>& rewards, int xpForThree) {
    const auto r = tl::LevelFileReader::Load(fs::path(TRACKLINE_FIXTURE_DIR) / "levels-completable" / "completable.json");
    EXPECT_TRUE(r.ok());
    std::vector<tl::LevelFile> levels;
    for (int n = 1; n <= count && r.ok(); ++n) {
        tl::LevelFile l = *r.level;
        l.level.number = n;
        l.level.maxRewards = rewards[static_cast<std::size_t>(n - 1)];
        l.level.minRewards = xpForThree;
        levels.push_back(l);
    }
    return levels;
}

TEST(Economy, TheGamesLevelsKeepEveryGateReachableByStars) {
    const Table t = tl::economy::Build(GameLevels(), tl::LevelValidator::OfferedTrains(), kPrices);
    ASSERT_FALSE(t.levels.empty());
    ASSERT_EQ(t.gates.size(), 5u);
    for (const auto& g : t.gates) {
        SCOPED_TRACE("the gate to level " + std::to_string(g.opensLevel));
        EXPECT_TRUE(g.ReachableByStars()) << g.starsWithThreeInMost << " stars by then, " << g.stars << " asked";
    }
}

// The rewards `economy --propose` prints pay every gate.
TEST(Economy, TheGamesLevelsPayEveryGateWithTwoStarsEverywhere) {
    const Table t = tl::economy::Build(GameLevels(), tl::LevelValidator::OfferedTrains(), kPrices);
    for (const auto& g : t.gates) {
        SCOPED_TRACE("the gate to level " + std::to_string(g.opensLevel));
        EXPECT_TRUE(g.PayableByCoins()) << g.coinsWithTwoEverywhere << " coins by then, " << g.coins << " asked";
    }
}

TEST(Economy, TheProposedRewardsRiseAndPayEveryGate) {
    const std::vector<int> rewards = tl::economy::ProposeMaxRewards(30, {{1, 1000}});
    ASSERT_EQ(rewards.size(), 30u);
    EXPECT_EQ(rewards[0], 1000) << "Level1 keeps its reward";
    for (std::size_t i = 1; i < rewards.size(); ++i) EXPECT_GT(rewards[i], rewards[i - 1]) << "level " << i + 1;

    const Table paid = tl::economy::Build(Career(30, rewards, 400), tl::LevelValidator::OfferedTrains(), kPrices);
    for (const auto& g : paid.gates) {
        SCOPED_TRACE("the gate to level " + std::to_string(g.opensLevel));
        EXPECT_TRUE(g.levelsPresent);
        EXPECT_TRUE(g.PayableByCoins()) << g.coinsWithTwoEverywhere << " coins by then, " << g.coins << " asked";
        EXPECT_TRUE(g.ReachableByStars()) << g.starsWithThreeInMost << " stars by then, " << g.stars << " asked";
    }
    // A tenth less everywhere, and some gate is out of reach of the coins.
    std::vector<int> less = rewards;
    for (int& r : less) r = r * 9 / 10;
    const Table short_ = tl::economy::Build(Career(30, less, 400), tl::LevelValidator::OfferedTrains(), kPrices);
    bool unpaid = false;
    for (const auto& g : short_.gates) unpaid = unpaid || !g.PayableByCoins();
    EXPECT_TRUE(unpaid);
}

TEST(Economy, LevelsWhoseThreeStarsAreOutOfReachShutTheGate) {
    const std::vector<int> rewards(30, 5000);
    // Careful driving on the small level earns about 480 points: 400 gives three stars, 520
    // two (85 % is 442), 900 one.
    struct Case {
        int xpForThree;
        bool reachable;
    };
    for (const Case c : {Case{400, true}, Case{520, false}, Case{900, false}}) {
        SCOPED_TRACE(c.xpForThree);
        const Table t = tl::economy::Build(Career(5, rewards, c.xpForThree), tl::LevelValidator::OfferedTrains(), kPrices);
        ASSERT_FALSE(t.gates.empty());
        EXPECT_TRUE(t.gates[0].levelsPresent);
        EXPECT_EQ(t.gates[0].ReachableByStars(), c.reachable) << t.gates[0].starsWithThreeInMost << " stars";
        EXPECT_FALSE(t.gates[1].levelsPresent) << "levels 6 to 10 are not there";
        EXPECT_TRUE(t.gates[1].ReachableByStars()) << "a gate whose levels are missing is not judged";
    }
}

}  // namespace
