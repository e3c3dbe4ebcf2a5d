#pragma once

#include <string>
#include <vector>

#include "data/levels/DrivingEstimate.h"
#include "data/levels/LevelFile.h"

namespace tl::economy {

// The career's economy as the level files and the game's constants make it: what each level
// pays, what each gate asks, what each train costs, and whether a player can keep up.
struct LevelRow {
    int number = 0;
    std::string name, theme;
    int stops = 0;
    int seconds = 0;       // the time allowance
    int xpForThree = 0;    // experience points for three stars
    int coins[3] = {0, 0, 0};  // coins for one, two and three stars
    int estimatedXp = 0;       // what a careful run earns, with the train that earns least
    float estimatedSeconds = 0.0f;  // what a careful run takes, with the train that takes longest
    int estimatedStars = 0;    // the stars that careful run earns
};

struct GateRow {
    int opensLevel = 0;
    int coins = 0;
    int stars = 0;
    bool levelsPresent = false;  // every level before the gate has a file
    // Stars by the gate for a player with three stars in most levels: the careful run's stars
    // in every level, less one in every fifth level.
    int starsWithThreeInMost = 0;
    // Coins in hand at the gate for a player who earns two stars everywhere, buys no train and
    // has paid every earlier gate with coins.
    int coinsWithTwoEverywhere = 0;
    bool ReachableByStars() const { return !levelsPresent || starsWithThreeInMost >= stars; }
    bool PayableByCoins() const { return !levelsPresent || coinsWithTwoEverywhere >= coins; }
};

struct TrainRow {
    std::string name;
    int price = 0;
    int levelsNeeded = -1;  // levels of two-star play, from the first, whose coins buy the train; -1: never
};

struct Table {
    std::vector<LevelRow> levels;
    std::vector<GateRow> gates;
    std::vector<TrainRow> trains;
    int startingCoins = 0;
};

// The levels by number (1 to the career's length; missing ones are skipped), the trains a
// player can own, and their prices in the same order.
Table Build(const std::vector<LevelFile>& levels, const std::vector<TrainFigures>& trains, const std::vector<int>& prices);

// The tables as Markdown, for docs/economy.md.
std::string Markdown(const Table& table);

// The coins for three stars each career level (1 to `count`) should pay so that two stars
// everywhere pays each gate with coins, rising with the level; `kept` levels keep the value
// given (Level1's run is recorded, so its reward stays).
std::vector<int> ProposeMaxRewards(int count, const std::vector<std::pair<int, int>>& kept);

}  // namespace tl::economy
