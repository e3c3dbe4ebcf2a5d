#include <gtest/gtest.h>

#include <vector>

#include <glm/vec3.hpp>

#include "models/TerrainModel.h"

using tl::TerrainModel;

// The indexed outline answers exactly what the walk along the points answers, on a line that
// runs steadily along z, on one that doubles back on itself, and at and beyond either end.
TEST(TerrainOutline, AnswersExactlyAsTheWalkAlongThePoints) {
    std::vector<glm::vec3> steady, doubling;
    for (int i = 0; i < 300; ++i) steady.push_back({0.3f * static_cast<float>(i % 17), 0.0f, 10.0f * static_cast<float>(i)});
    for (float z : {0.0f, 50.0f, 120.0f, 90.0f, 60.0f, 130.0f, 200.0f, 200.0f, 180.0f, 260.0f})
        doubling.push_back({z * 0.1f, 0.0f, z});
    std::vector<glm::vec3> single{{4.0f, 0.0f, 10.0f}}, none;
    for (const auto* points : {&steady, &doubling, &single, &none}) {
        const TerrainModel::Outline outline(*points);
        for (float z = -30.0f; z < 3100.0f; z += 0.7f) {
            ASSERT_EQ(outline.Across(5.0f, z), TerrainModel::Across(*points, 5.0f, z)) << "z " << z;
        }
        const TerrainModel::Look look = TerrainModel::Plains();
        EXPECT_EQ(TerrainModel::HeightAt(outline, 30.0f, 95.0f, look), TerrainModel::HeightAt(*points, 30.0f, 95.0f, look));
    }
}
