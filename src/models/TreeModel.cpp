/*
 * Builds low-poly trees from cones, cylinders and spheres, and stands them in the scene singly or
 * as woods along a line. Shape makes a mesh on first request and hands out the same one
 * afterwards; Place puts the fine mesh on a scene object; Scatter picks spots by seeded hashes and
 * calls Place for those it keeps. Since the meshes are shared, changing a returned one changes
 * every tree that uses it.
 */
#include "models/TreeModel.h"

#include <cmath>

#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "models/TerrainModel.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {

std::shared_ptr<Mesh> TreeModel::Shape(Kind kind, bool coarse) {
    // Indexed by the enum's value, then fine or coarse, so a fifth Kind needs a larger first
    // dimension. The slot below is a reference: assigning it in a branch is what fills the cache,
    // and the static keeps meshes alive after their last tree is gone.
    static std::shared_ptr<Mesh> shapes[4][2];
    std::shared_ptr<Mesh>& slot = shapes[static_cast<int>(kind)][coarse ? 1 : 0];
    if (slot) return slot;
    // The coarse copy keeps the outline and colours with a fraction of the facets, for trees
    // only a few pixels tall.
    const int round = coarse ? 5 : 9, trunk = coarse ? 4 : 7, rings = coarse ? 3 : 5, rings2 = coarse ? 2 : 4;
    const int around = coarse ? 6 : 8, around2 = coarse ? 5 : 7;
    MeshBuilder b;
    b.SetColor(palette::kTrunk);
    if (kind == Kind::SnowPine) {
        b.AddCylinder({0.0f, 1.0f, 0.0f}, {0, 1, 0}, 0.22f, 2.0f, trunk, false);
        const float tiers[3][3] = {{1.4f, 2.4f, 3.6f}, {2.9f, 1.9f, 3.0f}, {4.3f, 1.3f, 2.6f}};
        for (int i = 0; i < 3; ++i) {
            b.SetColor(palette::kFoliage * 0.78f);
            b.AddCone({0.0f, tiers[i][0], 0.0f}, {0, 1, 0}, tiers[i][1], tiers[i][2], round);
            // The snow on each tier: a white cap over its upper part, just proud of the needles.
            const float capFrom = tiers[i][2] * 0.45f;
            b.SetColor(palette::kSnow);
            // For the bottom tier capFrom is 3.6 * 0.45 = 1.62, so the cap starts at height 2.97
            // with radius 1.49, where the needles are about 1.35 wide, and its tip at 5.2 clears
            // theirs at 5.0.
            b.AddCone({0.0f, tiers[i][0] + capFrom - 0.05f, 0.0f}, {0, 1, 0}, tiers[i][1] * 0.62f, tiers[i][2] - capFrom + 0.25f, round);
        }
        slot = b.Build(coarse ? "Snow pine (coarse)" : "Snow pine");
    } else if (kind == Kind::Cactus) {
        b.SetColor(palette::kCactus);
        b.AddCylinder({0.0f, 1.9f, 0.0f}, {0, 1, 0}, 0.32f, 3.8f, coarse ? 5 : 8, true);
        b.AddSphere({0.0f, 3.8f, 0.0f}, 0.32f, coarse ? 2 : 3, coarse ? 5 : 8);
        for (float side : {-1.0f, 1.0f}) {
            // The arms sit at uneven heights. Each level piece runs from 0.2 to 0.9 off the axis,
            // so its inner end is buried in the 0.32 stem.
            const float h = side < 0.0f ? 1.6f : 2.2f;
            b.AddCylinder({side * 0.55f, h, 0.0f}, {1, 0, 0}, 0.2f, 0.7f, coarse ? 4 : 6, false);
            b.AddCylinder({side * 0.85f, h + 0.6f, 0.0f}, {0, 1, 0}, 0.2f, 1.3f, coarse ? 4 : 6, true);
        }
        slot = b.Build(coarse ? "Cactus (coarse)" : "Cactus");
    } else if (kind == Kind::Pine) {
        b.AddCylinder({0.0f, 1.0f, 0.0f}, {0, 1, 0}, 0.22f, 2.0f, trunk, false);
        const float tiers[3][3] = {{1.4f, 2.4f, 3.6f}, {2.9f, 1.9f, 3.0f}, {4.3f, 1.3f, 2.6f}};  // base height, radius, height
        for (int i = 0; i < 3; ++i) {
            b.SetColor(i == 2 ? palette::kFoliageLight * 0.92f : palette::kFoliage * (0.95f + 0.05f * static_cast<float>(i)));
            b.AddCone({0.0f, tiers[i][0], 0.0f}, {0, 1, 0}, tiers[i][1], tiers[i][2], round);
        }
        slot = b.Build(coarse ? "Pine (coarse)" : "Pine");
    } else {
        b.AddCylinder({0.0f, 1.2f, 0.0f}, {0, 1, 0}, 0.25f, 2.4f, trunk, false);
        b.SetColor(palette::kFoliageLight);
        b.AddSphere({0.0f, 3.6f, 0.0f}, 2.1f, rings, around);
        b.SetColor(palette::kFoliage);
        b.AddSphere({0.9f, 3.0f, 0.5f}, 1.4f, rings2, around2);
        b.AddSphere({-0.8f, 3.2f, -0.6f}, 1.5f, rings2, around2);
        slot = b.Build(coarse ? "Broadleaf (coarse)" : "Broadleaf");
    }
    return slot;
}

GameObject* TreeModel::Place(Kind kind, glm::vec3 ground, float scale, float heading, GameObject* parent) {
    GameObject* t = GameObject::Create(kind == Kind::Pine || kind == Kind::SnowPine ? "Pine" : "Tree", parent);
    // Sunk by 0.1 whatever the scale, so that the trunk's flat foot does not show on sloping
    // ground.
    t->transform().SetPosition(ground - glm::vec3(0.0f, 0.1f, 0.0f));
    t->transform().SetEulerAngles({0.0f, heading, 0.0f});
    t->transform().SetLocalScale(glm::vec3(scale));
    // Small scenery: the cameras draw its layer only nearby.
    t->layer = kLayer;
    t->AddComponent<MeshRenderer>(Shape(kind), SceneryMaterials::Foliage());
    return t;
}

GameObject* TreeModel::Scatter(const std::vector<glm::vec3>& line, float zFrom, float zTo, float halfWidth, float clearance, int count,
                               unsigned seed, GameObject* parent) {
    GameObject* root = GameObject::Create("Trees", parent);
    const TerrainModel::Look look = TerrainModel::Plains();
    int placed = 0;
    // Rejected spots use up attempts too, so the wood may end with fewer than count trees; the cap
    // keeps the loop finite. Hashes are keyed by attempt: the same seed repeats the wood, and a
    // larger count keeps the earlier trees and adds to them.
    for (int attempt = 0; placed < count && attempt < count * 20; ++attempt) {
        const float u = noise::Hash(attempt, 1, seed), v = noise::Hash(attempt, 2, seed);
        const float z = zFrom + (zTo - zFrom) * v;
        const float side = u < 0.5f ? -1.0f : 1.0f;
        // The power crowds trees towards the line: with clearance 10 and halfWidth 100, a hash of
        // 0.5 becomes 0.33 and gives about 40 instead of 55.
        const float across = clearance + (halfWidth - clearance) * std::pow(noise::Hash(attempt, 3, seed), 1.6f);
        const float x = -TerrainModel::Across(line, 0.0f, z) + side * across;
        // Woods grow in clumps: keep a tree only where the clump noise allows.
        if (noise::Fractal(x * 0.02f, z * 0.02f, seed + 5u, 3) < 0.42f) continue;
        const float h = TerrainModel::HeightAt(line, x, z, look);
        const Kind kind = noise::Hash(attempt, 4, seed) < 0.55f ? Kind::Pine : Kind::Broadleaf;
        Place(kind, {x, h, z}, 0.8f + 0.7f * noise::Hash(attempt, 5, seed), 360.0f * noise::Hash(attempt, 6, seed), root);
        ++placed;
    }
    return root;
}

}  // namespace tl
