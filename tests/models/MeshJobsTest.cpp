#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "models/LevelModels.h"
#include "models/MeshJobs.h"
#include "models/TerrainModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "support/EngineFixture.h"

using tl::TerrainModel;

namespace {

// Every mesh under `root`, in the order of its children.
std::vector<const tl::Mesh*> Meshes(tl::GameObject* root) {
    std::vector<const tl::Mesh*> out;
    for (tl::Transform* child : root->transform().children())
        if (const auto* r = child->gameObject()->GetComponent<tl::MeshRenderer>()) out.push_back(r->mesh.get());
    return out;
}

}  // namespace

// The land filled by jobs, in runs of pieces shared between the worker and the waiting thread,
// is the land filled in one go, to the last bit: every point, normal, colour, coordinate and
// triangle, and the objects in the same order. On a line long enough for several runs, in a
// plain look and one with a river and a paved apron.
class TerrainJobs : public EngineTest {};

TEST_F(TerrainJobs, FillTheSameLandAsOneGo) {
    std::vector<glm::vec3> line;
    for (int i = 0; i < 400; ++i) {
        const float z = -100.0f + 8.0f * static_cast<float>(i);
        line.push_back({30.0f * std::sin(z * 0.003f), -0.4f, z});
    }
    TerrainModel::Look town = TerrainModel::Plains();
    town.river = true;
    town.riverZ = 1500.0f;
    town.pavedWidth = 20.0f;
    town.seed = 17u;
    for (const TerrainModel::Look& look : {TerrainModel::Plains(), town}) {
        tl::Engine::Get().Reset();
        tl::GameObject* once = TerrainModel::Build(line, 0.0f, 3000.0f, 320.0f, look, "Once");
        tl::GameObject* shared = nullptr;
        {
            tl::MeshJobs jobs;
            shared = TerrainModel::Build(line, 0.0f, 3000.0f, 320.0f, look, "Shared", nullptr, &jobs);
            jobs.Wait();
        }
        const auto a = Meshes(once), b = Meshes(shared);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 40u);  // more pieces than one job fills
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(once->transform().children()[i]->gameObject()->name.substr(4),
                      shared->transform().children()[i]->gameObject()->name.substr(6));
            EXPECT_EQ(a[i]->positions, b[i]->positions);
            EXPECT_EQ(a[i]->normals, b[i]->normals);
            EXPECT_EQ(a[i]->colors, b[i]->colors);
            EXPECT_EQ(a[i]->uv, b[i]->uv);
            EXPECT_EQ(a[i]->indices, b[i]->indices);
            EXPECT_EQ(a[i]->version(), b[i]->version());
            EXPECT_FALSE(b[i]->positions.empty());
        }
    }
}

// Every job runs once, whether the worker or the waiting thread takes it; one that throws is
// logged and the rest still run; the jobs can be given and waited for again.
class MeshJobsRun : public EngineTest {};

TEST_F(MeshJobsRun, EveryJobOnceAndAFailureLogged) {
    tl::MeshJobs jobs;
    std::vector<std::atomic<int>> runs(200);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            jobs.Add([&runs, i] {
                ++runs[i];
                if (i == 57) throw std::runtime_error("no room for the mesh");
            });
        }
        jobs.Wait();
        for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), round + 1) << "job " << i;
    }
    EXPECT_TRUE(Logged("A mesh job failed: no room for the mesh"));
}

// A whole level built with its models comes out the same whether its land and scenery are
// filled on a second thread or not: the same objects in the same order, with the same meshes.
// Level1 in every theme (each dresses its land its own way: woods, towns, water, lamps).
class LevelModelsOnTwoThreads : public EngineTest {};

TEST_F(LevelModelsOnTwoThreads, BuildTheSameLevelAsOnOne) {
    const std::filesystem::path assets = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets";
    tl::ThemeCatalog::Load({assets / "themes"});
    nlohmann::json level = nlohmann::json::parse(std::ifstream(assets / "levels" / "Level1.json"));
    tl::LevelModels::Enable(true);
    struct Drawn {
        std::string object;
        const tl::Mesh* mesh;
    };
    auto build = [](const tl::LevelFile& file, bool worker, std::vector<std::shared_ptr<tl::Mesh>>& keep) {
        tl::Engine::Get().Reset();
        tl::LevelModels::UseWorkerThread(worker);
        {
            tl::Engine::Batch batch;
            tl::LevelSceneBuilder::Build(file);
        }
        std::vector<Drawn> drawn;
        for (const auto& o : tl::Engine::Get().objects()) {
            const auto* r = o->destroyed() ? nullptr : o->GetComponent<tl::MeshRenderer>();
            if (!r || !r->mesh) continue;
            drawn.push_back({o->name, r->mesh.get()});
            keep.push_back(r->mesh);
        }
        return drawn;
    };
    ASSERT_GE(tl::ThemeCatalog::Names().size(), 2u);
    for (const std::string& theme : tl::ThemeCatalog::Names()) {
        SCOPED_TRACE(theme);
        level["scenery"]["theme"] = theme;
        const auto file = tl::LevelFileReader::FromJson(level);
        ASSERT_TRUE(file.ok());
        std::vector<std::shared_ptr<tl::Mesh>> keep;
        const std::vector<Drawn> one = build(*file.level, false, keep);
        const std::vector<Drawn> two = build(*file.level, true, keep);
        ASSERT_EQ(one.size(), two.size());
        ASSERT_GT(one.size(), 100u);
        for (std::size_t i = 0; i < one.size(); ++i) {
            ASSERT_EQ(one[i].object, two[i].object) << i;
            const tl::Mesh& a = *one[i].mesh;
            const tl::Mesh& b = *two[i].mesh;
            ASSERT_EQ(a.name, b.name) << one[i].object;
            ASSERT_EQ(a.positions, b.positions) << one[i].object;
            ASSERT_EQ(a.normals, b.normals) << one[i].object;
            ASSERT_EQ(a.colors, b.colors) << one[i].object;
            ASSERT_EQ(a.uv, b.uv) << one[i].object;
            ASSERT_EQ(a.uv2, b.uv2) << one[i].object;
            ASSERT_EQ(a.indices, b.indices) << one[i].object;
        }
    }
    tl::LevelModels::UseWorkerThread(true);
    tl::LevelModels::Enable(false);
    tl::Engine::Get().Reset();
}
