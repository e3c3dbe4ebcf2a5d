// A lamp's pool of light is small beside a long stretch of land: only the triangles it can
// reach are drawn with its light, the rest of the same mesh without any lamp.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Ground 4 m wide and `length` long from z = 0 on, in 1 m squares facing up.
std::shared_ptr<tl::Mesh> Strip(float length) {
    tl::MeshBuilder b;
    for (float z = 0.0f; z < length; z += 1.0f)
        for (float x = -2.0f; x < 2.0f; x += 1.0f) b.AddQuad({x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}, {x + 1, 0, z}, {0, 1, 0});
    return b.Build("Strip");
}

// Remembers the runs of indices each draw of one mesh was given.
class RunRecorder : public RecordingDevice {
public:
    struct Part {
        std::uint32_t lampMask;
        std::vector<tl::IndexRange> runs;
    };
    void BeginFrame(int w, int h) override {
        RecordingDevice::BeginFrame(w, h);
        parts.clear();
    }
    void Draw(const tl::DrawItem& i) override {
        RecordingDevice::Draw(i);
        if (i.mesh != watched) return;
        Part p{i.lampMask, {}};
        if (i.ranges) {
            p.runs.assign(i.ranges, i.ranges + i.rangeCount);
        } else {
            p.runs.push_back({i.firstIndex, i.indexCount});
        }
        parts.push_back(p);
    }
    const tl::Mesh* watched = nullptr;
    std::vector<Part> parts;
};

TEST(LampReach, OnlyTheTrianglesALampCanReachGetItsLight) {
    struct Case {
        const char* what;
        float lampZ, reach;
        float stripZ;  // where the strip is placed
        bool lit;      // a lit surface (an unlit one takes no lamps at all)
        std::size_t parts;
    };
    const Case cases[] = {
        {"a small lamp over the middle", 30.0f, 3.0f, 0.0f, true, 2},
        {"the same lamp over a strip placed further back", 30.0f, 3.0f, -20.0f, true, 2},
        {"a lamp reaching all of it", 30.0f, 100.0f, 0.0f, true, 1},
        {"a lamp beyond its end", 70.0f, 3.0f, 0.0f, true, 1},
        {"an unlit surface", 30.0f, 3.0f, 0.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tl::Engine::Get().Reset();
        tl::Screen::SetSize(1280, 720);
        tl::RenderSettings::Reset();
        auto owned = std::make_unique<RunRecorder>();
        RunRecorder* device = owned.get();
        tl::Renderer::Get().SetDevice(std::move(owned));
        tl::GameObject* eye = tl::GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->transform().SetPosition({0.0f, 6.0f, -8.0f});
        eye->AddComponent<tl::Camera>();
        const auto strip = Strip(60.0f);
        ASSERT_GT(strip->triangleCount(), 10u * tl::Mesh::kChunkTriangles);
        tl::GameObject* ground = tl::GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, 0.0f, c.stripZ});
        ground->AddComponent<tl::MeshRenderer>(strip, tl::Material::Make("Ground", {0.5f, 0.5f, 0.5f, 1.0f},
                                                                          c.lit ? tl::Material::Shader::Lit : tl::Material::Shader::Unlit));
        tl::GameObject* lampObject = tl::GameObject::Create("Lamp");
        lampObject->transform().SetPosition({0.0f, 1.0f, c.lampZ});
        lampObject->AddComponent<tl::Light>(tl::Light::Type::Point)->range = c.reach;
        device->watched = strip.get();
        tl::Renderer::Get().RenderFrame(0.0f);

        ASSERT_EQ(device->parts.size(), c.parts);
        // Every triangle drawn once, whichever draw it went to.
        std::vector<tl::IndexRange> all;
        for (const RunRecorder::Part& p : device->parts) all.insert(all.end(), p.runs.begin(), p.runs.end());
        std::sort(all.begin(), all.end(), [](const tl::IndexRange& a, const tl::IndexRange& b) { return a.first < b.first; });
        std::uint32_t next = 0;
        for (const tl::IndexRange& r : all) {
            EXPECT_EQ(r.first, next);
            next = r.first + r.count;
        }
        EXPECT_EQ(next, strip->indices.size());
        // A triangle drawn without the lamp lies wholly out of its reach.
        const glm::vec3 lamp(0.0f, 1.0f, c.lampZ - c.stripZ);  // in the strip's own frame
        std::size_t litTriangles = 0;
        for (const RunRecorder::Part& p : device->parts) {
            for (const tl::IndexRange& r : p.runs) {
                if (p.lampMask) {
                    litTriangles += r.count / 3;
                    continue;
                }
                for (std::uint32_t i = r.first; i < r.first + r.count; i += 3) {
                    tl::BoundingBox box;
                    for (std::uint32_t k = 0; k < 3; ++k) box.Add(strip->positions[strip->indices[i + k]]);
                    EXPECT_GE(glm::distance(glm::clamp(lamp, box.min, box.max), lamp), c.reach) << "triangle " << i / 3;
                }
            }
        }
        // The small lamp lights a few metres of the sixty, not the whole strip.
        if (c.parts == 2) {
            EXPECT_LT(litTriangles, strip->triangleCount() / 4);
        }
        tl::Renderer::Get().SetDevice(nullptr);
    }
    tl::Engine::Get().Reset();
    tl::RenderSettings::Reset();
    tl::Screen::Reset();
}

// Drawn in two parts (with and without the lamp) the strip looks exactly as when the lamp's
// light is worked out for every one of its pixels: a second, black lamp reaching all of it
// makes the whole strip take the lamps.
class LampReachPicture : public OffscreenRenderTest {
protected:
    void SetUp() override {
        samples = 0;  // exact pixel values
        OffscreenRenderTest::SetUp();
    }
};

TEST_F(LampReachPicture, TheStretchesALampCannotReachLookTheSame) {
    if (IsSkipped()) return;
    tl::RenderSettings& rs = tl::RenderSettings::Current();
    rs.ambientSkyColor = rs.ambientEquatorColor = rs.ambientGroundColor = glm::vec3(0.15f);
    tl::GameObject* eye = tl::GameObject::Create("Camera");
    eye->transform().SetPosition({0.0f, 6.0f, -8.0f});
    eye->transform().LookAt({0.0f, 0.0f, 25.0f});
    auto* camera = eye->AddComponent<tl::Camera>();
    camera->clearFlags = tl::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    tl::GameObject* ground = tl::GameObject::Create("Ground");
    ground->AddComponent<tl::MeshRenderer>(Strip(60.0f), tl::Material::Make("Ground", {0.8f, 0.8f, 0.8f, 1.0f}));
    tl::GameObject* pool = tl::GameObject::Create("Lamp");
    pool->transform().SetPosition({0.0f, 1.5f, 12.0f});
    auto* lamp = pool->AddComponent<tl::Light>(tl::Light::Type::Point);
    lamp->range = 4.0f;
    lamp->intensity = 2.0f;
    const tl::Bitmap parts = RenderFrame();

    tl::GameObject* everywhere = tl::GameObject::Create("Black lamp");
    everywhere->transform().SetPosition({0.0f, 1.0f, 30.0f});
    auto* black = everywhere->AddComponent<tl::Light>(tl::Light::Type::Point);
    black->range = 100.0f;
    black->color = glm::vec3(0.0f);
    const tl::Bitmap whole = RenderFrame();

    ASSERT_EQ(parts.width, whole.width);
    ASSERT_EQ(parts.height, whole.height);
    int brightest = 0, differing = 0;
    for (int y = 0; y < parts.height; ++y) {
        for (int x = 0; x < parts.width; ++x) {
            const glm::u8vec4 a = parts.At(x, y), b = whole.At(x, y);
            brightest = std::max<int>(brightest, a.r);
            // A step of rounding apart at most: the unlit part adds its colours per vertex.
            if (std::abs(int(a.r) - int(b.r)) > 1 || std::abs(int(a.g) - int(b.g)) > 1 || std::abs(int(a.b) - int(b.b)) > 1) ++differing;
        }
    }
    EXPECT_GT(brightest, 150);  // the lamp's pool is there
    EXPECT_EQ(differing, 0);
    KeepSnapshot(parts, "lamp-reach");
}

}  // namespace

// A lamp whose whole reach lies where the haze hides everything lights nothing that shows, and
// must not take the place of one that does.
TEST(LampReach, LampsTheHazeHidesAreLeftOut) {
    tl::Engine::Get().Reset();
    tl::Screen::SetSize(1280, 720);
    tl::RenderSettings::Reset();
    tl::RenderSettings& rs = tl::RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = tl::RenderSettings::FogMode::Linear;
    rs.fogStartDistance = 100.0f;
    rs.fogEndDistance = 300.0f;  // nothing shows beyond 300 m
    auto owned = std::make_unique<RecordingDevice>();
    RecordingDevice* device = owned.get();
    tl::Renderer::Get().SetDevice(std::move(owned));
    tl::GameObject* eye = tl::GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<tl::Camera>();
    struct Case {
        float z, reach;
        bool kept;
    };
    const Case cases[] = {{50.0f, 10.0f, true}, {295.0f, 10.0f, true}, {305.0f, 10.0f, true}, {315.0f, 10.0f, false}, {900.0f, 10.0f, false}};
    for (const Case& c : cases) {
        tl::GameObject* g = tl::GameObject::Create("Lamp");
        g->transform().SetPosition({0.0f, 0.0f, c.z});
        g->AddComponent<tl::Light>(tl::Light::Type::Point)->range = c.reach;
    }
    tl::Renderer::Get().RenderFrame(0.0f);
    ASSERT_EQ(device->views.size(), 1u);
    std::vector<float> kept;
    for (const tl::LampData& l : device->views[0].lamps) kept.push_back(l.position.z);
    std::vector<float> expected;
    for (const Case& c : cases)
        if (c.kept) expected.push_back(c.z);
    EXPECT_EQ(kept, expected);
    tl::Renderer::Get().SetDevice(nullptr);
    tl::Engine::Get().Reset();
    tl::RenderSettings::Reset();
    tl::Screen::Reset();
}
