#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "models/TerrainModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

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

// Every point of the land stands at the height HeightAt gives for it, and its normal follows
// the slope HeightAt gives either side, to the last bit: the build works its rows out once for
// the whole row and shares the noise between neighbours, and must come to the same land as
// asking point by point. Checked on a line that wanders sideways, in looks with a river and a
// sea, across several pieces (whose shared edge rows are taken from the piece before).
class TerrainPoints : public EngineTest {};

TEST_F(TerrainPoints, StandAtTheHeightAndSlopeAskedPointByPoint) {
    std::vector<glm::vec3> line;
    for (int i = 0; i < 120; ++i) {
        const float z = -100.0f + 8.0f * static_cast<float>(i);
        line.push_back({25.0f * std::sin(z * 0.004f), -0.4f, z});
    }
    TerrainModel::Look river = TerrainModel::Plains();
    river.river = true;
    river.riverZ = 300.0f;
    river.hillHeight = 12.0f;
    TerrainModel::Look coast = TerrainModel::Plains();
    coast.seaSide = 1.0f;
    coast.seed = 41u;
    for (const TerrainModel::Look& look : {TerrainModel::Plains(), river, coast}) {
        tl::Engine::Get().Reset();
        tl::GameObject* root = TerrainModel::Build(line, 0.0f, 700.0f, 320.0f, look);
        const TerrainModel::Outline outline(line);
        std::size_t points = 0;
        for (tl::Transform* child : root->transform().children()) {
            const auto* renderer = child->gameObject()->GetComponent<tl::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            const tl::Mesh& mesh = *renderer->mesh;
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
            for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
                const glm::vec3 p = mesh.positions[i];
                ASSERT_EQ(p.y, TerrainModel::HeightAt(outline, p.x, p.z, look)) << child->gameObject()->name << " point " << i;
                const float e = 1.5f;
                const float hx = TerrainModel::HeightAt(outline, p.x + e, p.z, look) - TerrainModel::HeightAt(outline, p.x - e, p.z, look);
                const float hz = TerrainModel::HeightAt(outline, p.x, p.z + e, look) - TerrainModel::HeightAt(outline, p.x, p.z - e, look);
                ASSERT_EQ(mesh.normals[i], glm::normalize(glm::vec3(-hx, 2.0f * e, -hz))) << child->gameObject()->name << " point " << i;
            }
            points += mesh.positions.size();
        }
        EXPECT_GT(points, 1000u);
    }
}
