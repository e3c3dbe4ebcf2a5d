/*
 * Puts random boxes into a BroadPhaseGrid, moves some, removes others, and compares each query
 * with a plain walk over the same boxes. The boxes and present vectors mirror the grid, with the
 * index as handle, so every change to the grid needs the same change there.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "platform/physics/BroadPhaseGrid.h"

namespace {

tl::Bounds RandomBox(std::mt19937& rng, float span) {
    std::uniform_real_distribution<float> pos(-span, span);
    // Sizes from 0.1 to 30 against cells of 16 let a box lie in one cell or spread over several.
    std::uniform_real_distribution<float> size(0.1f, 30.0f);
    const glm::vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
    const glm::vec3 e(size(rng), size(rng), size(rng));
    return tl::Bounds{c - e * 0.5f, c + e * 0.5f};
}

// The grid must answer exactly what a walk over every box answers, through inserts, moves,
// removals and boxes far larger than a cell.
TEST(BroadPhaseGridTest, AnswersWhatABruteForceWalkAnswers) {
    std::mt19937 rng(7);
    tl::BroadPhaseGrid grid(16.0f);
    std::vector<tl::Bounds> boxes;
    std::vector<bool> present;
    for (std::uint32_t i = 0; i < 600; ++i) {
        tl::Bounds b = RandomBox(rng, 500.0f);
        // This hits seven handles. The moves below replace 0, 291 and 582 with small boxes, and
        // the other four stay huge to the end.
        if (i % 97 == 0) b = tl::Bounds{glm::vec3(-2000, -1, -3000), glm::vec3(2000, 1, 3000)};  // huge
        boxes.push_back(b);
        present.push_back(true);
        grid.Insert(i, b);
    }
    for (std::uint32_t i = 0; i < 600; i += 3) {
        boxes[i] = RandomBox(rng, 500.0f);
        grid.Update(i, boxes[i]);
    }
    // Removes 86 handles and leaves 514. Some, such as 15, were moved before, so removal must find
    // a box at its new place.
    for (std::uint32_t i = 1; i < 600; i += 7) {
        present[i] = false;
        grid.Remove(i);
    }
    EXPECT_EQ(grid.size(), static_cast<std::size_t>(std::count(present.begin(), present.end(), true)));
    for (int q = 0; q < 200; ++q) {
        const tl::Bounds query = RandomBox(rng, 600.0f);
        std::vector<std::uint32_t> got;
        grid.Query(query, [&](std::uint32_t h) { got.push_back(h); });
        // The grid's order doesn't matter, but duplicates are kept: a box spanning several cells
        // and reported twice fails the comparison.
        std::sort(got.begin(), got.end());
        std::vector<std::uint32_t> want;
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            if (present[i] && boxes[i].Intersects(query)) want.push_back(i);
        }
        ASSERT_EQ(got, want) << "query " << q;
    }
    // A query wider than the world walks everything once.
    std::vector<std::uint32_t> all;
    // Two million units a side would be 125000 cells along each axis. Comparing the count also
    // catches a box reported twice.
    grid.Query(tl::Bounds{glm::vec3(-1e6f), glm::vec3(1e6f)}, [&](std::uint32_t h) { all.push_back(h); });
    EXPECT_EQ(all.size(), grid.size());
}

}  // namespace
