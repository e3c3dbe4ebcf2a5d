// Nothing the land is dressed with (trees, rocks, buildings) nor the level's own scenery stands
// at a camera point or between it and what it looks at: the opening's viewpoints and the
// waiting train, the station cameras and their stop markers, the fixed cameras along the line,
// and the whole-train view wherever the train is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "data/levels/LevelFileReader.h"
#include "data/levels/LineGeometry.h"
#include "models/LevelModels.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/ModelledLevelTest.h"
#include "train/TrainMovementScript.h"

namespace {

namespace fs = std::filesystem;

struct Triangle {
    glm::vec3 a, b, c;
    const tl::GameObject* owner;
};

// Whether the segment from p to q passes through the triangle.
bool Crosses(glm::vec3 p, glm::vec3 q, const Triangle& t) {
    const glm::vec3 d = q - p, e1 = t.b - t.a, e2 = t.c - t.a;
    const glm::vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-9f) return false;
    const glm::vec3 s = p - t.a;
    const float u = glm::dot(s, h) / det;
    if (u < 0.0f || u > 1.0f) return false;
    const glm::vec3 k = glm::cross(s, e1);
    const float v = glm::dot(d, k) / det;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float w = glm::dot(e2, k) / det;
    return w > 0.0f && w < 1.0f;
}

bool Scenery(const tl::GameObject* g) {
    for (const tl::Transform* t = &g->transform(); t; t = t->parent()) {
        const std::string& n = t->gameObject()->name;
        if (n.rfind("Dressing", 0) == 0 || n.rfind("Row_", 0) == 0) return n.find(" coarse ") == std::string::npos;
    }
    return false;
}

class CameraClearanceTest : public ModelledLevelTest {
protected:
    CameraClearanceTest() : ModelledLevelTest("clearance") {}
    // Level1 as the game has it, dressed in `theme`; keeps its scenery's triangles.
    void Load(const std::string& theme) {
        std::ifstream in(fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels" / "Level1.json");
        nlohmann::json level = nlohmann::json::parse(in);
        level["scenery"]["theme"] = theme;
        text = level.dump();
        std::ofstream(folder / "Level1.json") << text;
        tl::RegisterLevelScenes(folder, {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level1"));
        Frames(2);
        triangles.clear();
        for (const auto& o : tl::Engine::Get().objects()) {
            if (o->destroyed() || !Scenery(o.get())) continue;
            auto* r = o->GetComponent<tl::MeshRenderer>();
            if (!r || !r->mesh) continue;
            const glm::mat4 m = o->transform().localToWorldMatrix();
            const tl::Mesh& mesh = *r->mesh;
            auto at = [&](std::uint32_t i) { return glm::vec3(m * glm::vec4(mesh.positions[i], 1.0f)); };
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                triangles.push_back({at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2]), o.get()});
        }
        ASSERT_GT(triangles.size(), 1000u) << theme << " has no dressing to test against";
    }
    // What scenery stands between p and q, or within 1.5 m of p ("" when nothing does).
    std::string Blocking(glm::vec3 p, glm::vec3 q) const {
        for (const Triangle& t : triangles) {
            const glm::vec3 mid = (t.a + t.b + t.c) / 3.0f;
            if (Crosses(p, q, t) || glm::distance(mid, p) < 1.5f) return t.owner->name;
        }
        return "";
    }
    // From a camera point along its view to where it meets `height`.
    static glm::vec3 Subject(const tl::GameObject* camera, float height) {
        const glm::vec3 p = camera->transform().position(), f = camera->transform().forward();
        return p + f * ((p.y - height) / std::max(-f.y, 1e-3f));
    }
    static std::vector<tl::GameObject*> Named(const std::string& prefix) {
        std::vector<tl::GameObject*> out;
        for (const auto& o : tl::Engine::Get().objects())
            if (!o->destroyed() && o->name.rfind(prefix, 0) == 0) out.push_back(o.get());
        return out;
    }

    std::string text;
    std::vector<Triangle> triangles;
};

TEST_F(CameraClearanceTest, NothingStandsBetweenTheCamerasAndWhatTheyShow) {
    for (const char* theme : {"forest", "city", "plains"}) {
        SCOPED_TRACE(theme);
        Load(theme);
        TrainMovementScript* train = TrainMovementScript::Instance();
        ASSERT_NE(train, nullptr);
        tl::Transform& root = train->gameObject()->transform();
        // The opening looks at the train waiting at its platform.
        const glm::vec3 waiting = root.position() - root.forward() * 20.0f + glm::vec3(0.0f, 2.0f, 0.0f);
        for (int i = 1; i <= 3; ++i) {
            const tl::GameObject* view = tl::GameObject::Find("Pos" + std::to_string(i));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ("", Blocking(view->transform().position(), waiting)) << "opening view " << i;
        }
        const auto stations = Named("StationCameraPoint");
        EXPECT_FALSE(stations.empty());
        for (const tl::GameObject* c : stations) EXPECT_EQ("", Blocking(c->transform().position(), Subject(c, 1.5f))) << "station camera";
        for (const tl::GameObject* c : Named("StaticCameraPoint_")) EXPECT_EQ("", Blocking(c->transform().position(), Subject(c, 1.5f))) << c->name;

        // The whole-train view, with the train set down every 100 m along the line.
        const auto file = tl::LevelFileReader::Parse(text);
        ASSERT_TRUE(file.ok());
        const tl::LineGeometry line(file.level->line);
        const tl::Transform* anchor = root.FindDeep("TrainFullView");
        const tl::Transform* engine = root.FindDeep("Engine");
        ASSERT_TRUE(anchor && engine);
        for (float d = 300.0f; d < line.length() - 100.0f; d += 100.0f) {
            const tl::LinePose pose = line.At(d);
            root.SetPosition(pose.position);
            root.SetRotation(pose.Rotation());
            const glm::vec3 from = anchor->position();
            for (float back : {0.0f, 15.0f, 30.0f})
                EXPECT_EQ("", Blocking(from, engine->position() - engine->forward() * back + glm::vec3(0.0f, 2.0f, 0.0f)))
                    << "whole-train view at " << d << " m, " << back << " m back along the train";
        }
        tl::SceneManager::ResetState();
        tl::Engine::Get().Reset();
        RegisterTrainTemplates();
    }
}

}  // namespace
