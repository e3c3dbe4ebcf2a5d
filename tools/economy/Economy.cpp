/*
 * Works out whether a player's stars and coins keep pace with what the gates and trains ask. Build
 * fills the level rows first, then walks the gates and the trains over those rows, so that order
 * must stay; Markdown only prints the result. ProposeMaxRewards works the other way round, from
 * the gates' prices back to the rewards that would pay them. Both count two-star play as 0.85 of a
 * level's full reward.
 */
#include "economy/Economy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/LevelData.h"

namespace tl::economy {
namespace {

// The coins a run pays for its stars (none for no star: the game then pays a consolation).
int CoinsFor(const LevelRow& level, int stars) { return stars >= 1 && stars <= 3 ? level.coins[stars - 1] : 0; }

// Tried from the top, so a score past several thresholds gets the highest. With xpForThree at 0, a
// score of 0 already earns three stars.
int StarsFor(int xp, int xpForThree) {
    if (xp >= xpForThree) return 3;
    if (xp >= LevelData::PartOfReward(xpForThree, 0.85f)) return 2;
    if (xp >= LevelData::PartOfReward(xpForThree, 0.5f)) return 1;
    return 0;
}

// Integer division drops the remainder, for values from 0 and a positive step: 101 by 50 gives 150
// / 50 * 50 = 150, and 100 stays 100.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

Table Build(const std::vector<LevelFile>& files, const std::vector<TrainFigures>& trains, const std::vector<int>& prices) {
    Table t;
    t.startingCoins = PreferenceKeys::kStartingCoins;
    // The map puts the levels in number order whatever the order of the files, and the last file
    // wins when two share a number. It points into `files`, which is fine for the length of this
    // call.
    std::map<int, const LevelFile*> byNumber;
    for (const LevelFile& f : files)
        if (f.level.number >= 1 && f.level.number <= GlobalVariables::iTotalLevels) byNumber[f.level.number] = &f;
    for (const auto& [number, f] : byNumber) {
        LevelRow r;
        r.number = number;
        r.name = f->name;
        r.theme = f->scenery.theme;
        r.stops = f->StopCount();
        r.seconds = f->level.seconds;
        r.xpForThree = f->level.minRewards;
        r.coins[0] = LevelData::PartOfReward(f->level.maxRewards, 0.5f);
        r.coins[1] = LevelData::PartOfReward(f->level.maxRewards, 0.85f);
        r.coins[2] = f->level.maxRewards;
        // -1 means no train has been counted yet; starting at 0 would hold the minimum there. With
        // no trains at all, the clamp after the loop makes it 0.
        r.estimatedXp = -1;
        for (const TrainFigures& train : trains) {
            const RunEstimate e = RunEstimate::Of(*f, train);
            r.estimatedXp = r.estimatedXp < 0 ? e.xp : std::min(r.estimatedXp, e.xp);
            // The longest time and the least experience may come from different trains.
            r.estimatedSeconds = std::max(r.estimatedSeconds, e.seconds);
        }
        r.estimatedXp = std::max(0, r.estimatedXp);
        r.estimatedStars = StarsFor(r.estimatedXp, r.xpForThree);
        t.levels.push_back(r);
    }

    // Gates, in order, each with the play before it.
    int stars = 0, played = 0, coins = t.startingCoins, paid = 0;
    // Never reset between gates: each level is played once, and stars and coins run on as career
    // totals.
    std::size_t next = 0;
    for (int count = 5; count < GlobalVariables::iTotalLevels; count += 5) {
        const auto gate = GlobalVariables::GateForUnlockedCount(count);
        if (!gate) continue;
        GateRow g;
        g.opensLevel = gate->opensLevel;
        g.coins = gate->requiredCoins;
        g.stars = gate->requiredStars;
        for (; next < t.levels.size() && t.levels[next].number < g.opensLevel; ++next) {
            const LevelRow& l = t.levels[next];
            // Counts the levels there are, not their numbers, both for the star lost in every
            // fifth and for the check of missing levels below.
            ++played;
            // One level in five falls a star short of what careful driving earns.
            stars += std::max(0, l.estimatedStars - (played % 5 == 0 ? 1 : 0));
            coins += CoinsFor(l, 2);
        }
        // A gate opening level 6 needs 5 levels played. If level 3 is missing, only 4 are, and the
        // later gates stay unjudged too.
        g.levelsPresent = played == g.opensLevel - 1;
        g.starsWithThreeInMost = stars;
        // This gate's own price joins `paid` only afterwards, so the coins in hand are those
        // before paying it.
        g.coinsWithTwoEverywhere = coins - paid;
        paid += g.coins;
        t.gates.push_back(g);
    }

    for (std::size_t i = 0; i < trains.size(); ++i) {
        TrainRow r;
        r.name = trains[i].name;
        // A train beyond the end of the price list is priced at 0.
        r.price = i < prices.size() ? prices[i] : 0;
        int have = t.startingCoins;
        if (have >= r.price) r.levelsNeeded = 0;
        // levelsNeeded also ends the loop: it leaves -1 at the first level whose coins reach the
        // price, and keeps -1 when none does.
        for (std::size_t k = 0; r.levelsNeeded < 0 && k < t.levels.size(); ++k) {
            have += CoinsFor(t.levels[k], 2);
            if (have >= r.price) r.levelsNeeded = static_cast<int>(k) + 1;
        }
        t.trains.push_back(r);
    }
    return t;
}

std::string Markdown(const Table& t) {
    std::ostringstream o;
    o << "## Levels\n\n"
         "Coins are paid for the best of one, two or three stars (half and 85 % of the three-star coins, rounded up). "
         "The estimate is a careful run worked out from the line and the trains' figures: the least experience "
         "points any of the five trains earns, and the longest time any takes.\n\n"
         "| level | name | theme | stops | allowance (s) | XP for 3 stars | coins 1 / 2 / 3 stars | estimated XP | estimated time (s) | estimated stars |\n"
         "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& l : t.levels) {
        o << "| " << l.number << " | " << l.name << " | " << l.theme << " | " << l.stops << " | " << l.seconds << " | "
          << l.xpForThree << " | " << l.coins[0] << " / " << l.coins[1] << " / " << l.coins[2] << " | " << l.estimatedXp << " | "
          << static_cast<int>(std::lround(l.estimatedSeconds)) << " | " << l.estimatedStars << " |\n";
    }
    o << "\n## Level gates\n\n"
         "A gate opens the next block of five levels for its stars, or else for its coins. \"Stars by then\" has three "
         "stars wherever careful driving earns them, less one star in every fifth level; \"coins by then\" is the "
         "starting "
      << t.startingCoins
      << " coins and two stars everywhere, with every earlier gate paid in coins and no train bought. A gate "
         "whose levels are not all there yet is not judged.\n\n"
         "| opens level | stars asked | stars by then | coins asked | coins by then | reachable by stars | payable by coins |\n"
         "|---|---|---|---|---|---|---|\n";
    for (const GateRow& g : t.gates) {
        // Must come before the yes and no columns, since both gate checks answer true when levels
        // are missing.
        if (!g.levelsPresent) {
            o << "| " << g.opensLevel << " | " << g.stars << " | – | " << g.coins << " | – | not all its levels are there yet | – |\n";
            continue;
        }
        o << "| " << g.opensLevel << " | " << g.stars << " | " << g.starsWithThreeInMost << " | " << g.coins << " | "
          << g.coinsWithTwoEverywhere << " | " << (g.ReachableByStars() ? "yes" : "no") << " | " << (g.PayableByCoins() ? "yes" : "no")
          << " |\n";
    }
    o << "\n## Trains\n\n"
         "| train | price | levels of two-star play to buy it |\n|---|---|---|\n";
    for (const TrainRow& r : t.trains)
        o << "| " << r.name << " | " << r.price << " | " << (r.levelsNeeded < 0 ? std::string("not within the levels there are") : std::to_string(r.levelsNeeded))
          << " |\n";
    return o.str();
}

std::vector<int> ProposeMaxRewards(int count, const std::vector<std::pair<int, int>>& kept) {
    // These zeros are what comes back when no growth rate tried below can pay every gate.
    std::vector<int> rewards(static_cast<std::size_t>(std::max(0, count)), 0);
    // -1 stands for "not kept", so a kept reward of 0 still counts. The first entry wins if a
    // level is listed twice.
    auto keptValue = [&](int level) -> int {
        for (const auto& [l, v] : kept)
            if (l == level) return v;
        return -1;
    };
    // The coins the gates ask, in total, by the level before each.
    std::vector<std::pair<int, int>> due;  // (last level before the gate, coins of all gates so far)
    // Each entry holds the sum so far: gates of 1000 and 2500 become 1000 and 3500.
    int total = 0;
    for (int c = 5; c < count; c += 5)
        if (const auto gate = GlobalVariables::GateForUnlockedCount(c)) due.emplace_back(c, total += gate->requiredCoins);
    // Rewards rise by the same share from level to level: a × r^(level − 1). For each r the
    // smallest a that pays every gate in time.
    auto values = [&](double a, double r) {
        std::vector<int> v(rewards.size());
        for (int l = 1; l <= count; ++l) {
            const int k = keptValue(l);
            // Far beyond any level's reward, a file's numbers stop at ten million.
            const double value = std::min(1e7, std::ceil(a * std::pow(r, l - 1)));
            // A kept value goes in as given, while the others go up to a multiple of 50, 1234
            // becoming 1250.
            v[static_cast<std::size_t>(l - 1)] = k >= 0 ? k : RoundUp(static_cast<int>(value), 50);
        }
        return v;
    };
    // Nothing is subtracted at a gate, because `due` holds running totals: all coins earned are
    // compared with all coins asked. A level's own coins count towards the gate right after it.
    auto pays = [&](const std::vector<int>& v) {
        long long coins = PreferenceKeys::kStartingCoins;
        std::size_t g = 0;
        for (int l = 1; l <= count; ++l) {
            coins += LevelData::PartOfReward(v[static_cast<std::size_t>(l - 1)], 0.85f);
            if (g < due.size() && due[g].first == l) {
                if (coins < due[g].second) return false;
                ++g;
            }
        }
        return true;
    };
    double bestCost = 1e300;
    // The limit lies a little above 1.3 because repeated adding of 0.005 may not land on it
    // exactly.
    for (double r = 1.0; r <= 1.3001; r += 0.005) {
        // Halves the range towards the smallest a that pays: a mid that pays becomes hi, otherwise
        // lo. If even 1e5 is too little, hi stays there and the check below rejects this rate.
        double lo = 0.0, hi = 1e5;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (pays(values(mid, r)) ? hi : lo) = mid;
        }
        const std::vector<int> v = values(hi, r);
        // The coins left over at each gate, against what it asks: the r that keeps every gate
        // about as tight as the others.
        double cost = 0.0;
        long long coins = PreferenceKeys::kStartingCoins;
        std::size_t g = 0;
        for (int l = 1; l <= count && g < due.size(); ++l) {
            coins += LevelData::PartOfReward(v[static_cast<std::size_t>(l - 1)], 0.85f);
            if (due[g].first != l) continue;
            // The surplus as a share of what is due, so large gates do not outweigh small ones:
            // 4200 coins against 3500 adds 700 / 3500 = 0.2.
            cost += static_cast<double>(coins - due[g].second) / due[g].second;
            ++g;
        }
        // The strict comparison keeps the slower growth when two rates cost the same.
        if (pays(v) && cost < bestCost) {
            bestCost = cost;
            rewards = v;
        }
    }
    // A kept reward can stand above the levels after it, so 500, 900, 600 becomes 500, 900, 900.
    // Raising a reward only adds coins, so the gates stay paid.
    for (std::size_t i = 1; i < rewards.size(); ++i) rewards[i] = std::max(rewards[i], rewards[i - 1]);
    return rewards;
}

}  // namespace tl::economy
