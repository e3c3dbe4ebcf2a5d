#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "scenes/levels/LevelScenes.h"
#include "models/LevelModels.h"
#include "data/themes/ThemeCatalog.h"
#include "models/WeatherParticles.h"
#include "scenes/trains/TrainTemplates.h"
#include <glm/geometric.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ModelledLevelTest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBase = fs::path(TRACKLINE_FIXTURE_DIR) / "levels-themes" / "theme-base.json";

// Writes the base level in the given theme (and weather kind) as level `number` into `folder`.
void WriteThemed(const fs::path& folder, int number, const std::string& theme, const std::string& weather = "snow") {
    std::ifstream in(kBase);
    nlohmann::json level = nlohmann::json::parse(in);
    level["level"]["_LevelNo"] = number;
    level["scenery"]["theme"] = theme;
    level["weather"][0]["kind"] = weather;
    std::ofstream(folder / ("Level" + std::to_string(number) + ".json")) << level.dump(1);
}

// Every object whose name starts with `prefix`, active or not.
int CountNamed(const std::string& prefix) {
    int n = 0;
    for (const auto& o : tl::Engine::Get().objects())
        if (!o->destroyed() && o->name.rfind(prefix, 0) == 0) ++n;
    return n;
}

// The triangles drawn under an object, however deep.
std::size_t Triangles(tl::GameObject* g) {
    if (!g) return 0;
    std::size_t n = 0;
    if (auto* r = g->GetComponent<tl::MeshRenderer>(); r && r->mesh) n += r->mesh->triangleCount();
    for (tl::Transform* child : g->transform().children()) n += Triangles(child->gameObject());
    return n;
}

tl::GameObject* Named(const std::string& name) {
    for (const auto& o : tl::Engine::Get().objects())
        if (!o->destroyed() && o->name == name) return o.get();
    return nullptr;
}

// The mean colour of the land's vertices between two distances from the line's middle (x = 0
// on the straight start of the fixture), in the first 600 m.
glm::vec3 LandColour(float nearest, float farthest) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (const auto& o : tl::Engine::Get().objects()) {
        if (o->destroyed() || o->name.rfind("Terrain ", 0) != 0) continue;
        auto* r = o->GetComponent<tl::MeshRenderer>();
        if (!r || !r->mesh) continue;
        const tl::Mesh& m = *r->mesh;
        for (std::size_t i = 0; i < m.positions.size() && i < m.colors.size(); ++i) {
            const glm::vec3 p = m.positions[i];
            if (p.z < 0.0f || p.z > 600.0f || std::abs(p.x) < nearest || std::abs(p.x) > farthest) continue;
            sum += glm::vec3(m.colors[i]) / 255.0f;
            ++n;
        }
    }
    return n ? sum / static_cast<float>(n) : glm::vec3(-1.0f);
}

class ThemeLookTest : public ModelledLevelTest {
protected:
    ThemeLookTest() : ModelledLevelTest("themes") {}
    void Load(int number, const std::string& theme, const std::string& weather = "snow") {
        WriteThemed(folder, number, theme, weather);
        tl::RegisterLevelScenes(folder, {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level" + std::to_string(number)));
        Frames(2);
    }
};

struct ThemeCase {
    const char* theme;
    std::vector<const char*> dressing;  // kinds of dressing that must be there
    bool sea, river, stars, snowfall;
    std::function<bool(glm::vec3)> nearLand;  // the land 12-30 m from the line
    const char* landIs;
};

bool Greenish(glm::vec3 c) { return c.g > c.r && c.g > c.b + 0.1f; }
bool White(glm::vec3 c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.88f; }
bool Sandy(glm::vec3 c) { return c.r > c.g && c.g > c.b + 0.1f && c.r > 0.7f; }
bool Grey(glm::vec3 c) { return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f && c.r > 0.4f; }

// Each theme builds its own world: what grows and stands there, water, sky, the land's colour.
TEST_F(ThemeLookTest, EachThemeBuildsItsOwnLand) {
    const std::vector<ThemeCase> cases = {
        {"plains", {}, false, false, false, false, Greenish, "green"},
        {"hills", {"Dressing Broadleaf", "Dressing Pine"}, false, false, false, false, Greenish, "green"},
        {"desert", {"Dressing Cactus", "Dressing DryBush", "Dressing Sandstone", "Dressing Mesa"}, false, false, false, false, Sandy, "sand"},
        {"snow", {"Dressing SnowPine"}, false, false, false, true, White, "white"},
        {"city", {"Dressing Building", "Dressing Lamp"}, false, false, false, false, Grey, "paved"},
        {"forest", {"Dressing Pine", "Dressing Broadleaf"}, false, false, false, false, Greenish, "green"},
        {"coast", {"Dressing Pine"}, true, false, false, false, Greenish, "green"},
        {"river", {"Dressing Broadleaf"}, false, true, false, false, Greenish, "green"},
        {"night", {"Dressing LampHead"}, false, false, true, false, Greenish, "green"},
    };
    int number = 971;
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.theme);
        Load(number++, c.theme);
        if (c.dressing.empty()) {
            EXPECT_EQ(Named("Dressing"), nullptr) << "the theme adds nothing of its own";
        }
        for (const char* kind : c.dressing) EXPECT_GT(CountNamed(std::string(kind) + " "), 0) << kind;
        EXPECT_EQ(Named("Sea") != nullptr, c.sea);
        EXPECT_EQ(Named("River") != nullptr, c.river);
        EXPECT_EQ(Named("RiverBridge") != nullptr, c.river);
        EXPECT_EQ(Named("Stars") != nullptr, c.stars);
        // The theme's own snowfall lives with the theme; the level's snow zone has its own.
        tl::GameObject* theme = Named(std::string("Theme_") + c.theme);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->transform().Find("Particles") != nullptr, c.snowfall);
        // By night the level's own house has windows that glow (drawn unlit), by day none.
        int glowing = 0;
        if (tl::GameObject* house = Named("house_0"))
            for (tl::Transform* t : house->transform().children())
                if (auto* r = t->gameObject()->GetComponent<tl::MeshRenderer>(); r && r->sharedMaterial->shader == tl::Material::Shader::Unlit) ++glowing;
        EXPECT_EQ(glowing > 0, c.stars) << "lit windows";
        const glm::vec3 land = LandColour(12.0f, 30.0f);
        EXPECT_TRUE(c.nearLand(land)) << "the land beside the line should be " << c.landIs << ": " << land.r << ", " << land.g << ", " << land.b;
        // Every theme's tunnel: a portal and a dark bore the train runs into, under its hill.
        for (const char* part : {"Look bore", "Look portals", "Look hill"}) EXPECT_GT(Triangles(Named(part)), 0u) << part;
    }
}

// The river's bridge carries the line over the water, and the sea lies on the side the level
// leaves empty.
TEST_F(ThemeLookTest, RiverBridgeSpansTheWaterAndTheSeaAvoidsTheScenery) {
    Load(990, "river");
    tl::GameObject* bridge = Named("RiverBridge");
    tl::GameObject* river = Named("River");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(river, nullptr);
    const tl::BoundingBox water = river->GetComponent<tl::MeshRenderer>()->worldBounds();
    const tl::BoundingBox span = bridge->GetComponent<tl::MeshRenderer>()->worldBounds();
    // The bridge reaches past the water at the line on both banks.
    const float waterZ = (water.min.z + water.max.z) * 0.5f;
    EXPECT_LT(span.min.z, waterZ - 12.0f);
    EXPECT_GT(span.max.z, waterZ + 12.0f);
    EXPECT_LT(span.max.y, 2.0f) << "the girders stay low beside the train";

    Load(991, "coast");
    tl::GameObject* sea = Named("Sea");
    ASSERT_NE(sea, nullptr);
    // The fixture places two items right of the line and one left, so the sea goes left.
    const tl::BoundingBox first = sea->transform().children().front()->gameObject()->GetComponent<tl::MeshRenderer>()->worldBounds();
    EXPECT_LT(first.max.x, 0.0f);
}

// Snow falls around the camera while the level's snow zone has it switched on, and not
// otherwise; the air is hazier while it falls.
TEST_F(ThemeLookTest, WeatherFallsOnlyWhileItsZoneHasItOn) {
    for (const char* kind : {"snow", "rain"}) {
        SCOPED_TRACE(kind);
        Load(kind[0] == 's' ? 992 : 993, "plains", kind);
        tl::GameObject* effect = Named(kind[0] == 's' ? "Snow" : "Rain_Drop");
        ASSERT_NE(effect, nullptr);
        tl::Transform* child = effect->transform().Find("Particles");
        ASSERT_NE(child, nullptr);
        auto* particles = child->gameObject()->GetComponent<tl::WeatherParticles>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FALSE(effect->activeSelf()) << "off until the train reaches the zone";
        const float clear = tl::RenderSettings::Current().fogDensity;
        EXPECT_FLOAT_EQ(clear, tl::ThemeCatalog::Find("plains")->fog.density) << "the weather switched off at the start leaves the air clear";

        effect->SetActive(true);  // as the zone does
        EXPECT_GT(tl::RenderSettings::Current().fogDensity, clear);
        const glm::vec3 eye{0.0f, 5.0f, 500.0f};
        particles->Step(0.016f, eye, {0.0f, 0.0f, 1.0f});
        const tl::Mesh& mesh = *particles->mesh();
        EXPECT_EQ(mesh.triangleCount(), static_cast<std::size_t>(particles->count));
        EXPECT_LE(particles->count, 300) << "a few hundred small triangles at most";
        for (const glm::vec3& p : mesh.positions) {
            EXPECT_LT(std::abs(p.x - eye.x), 17.0f);
            EXPECT_LT(std::abs(p.z - eye.z), 17.0f);
        }
        // They fall, and stay around a camera that moves on.
        const glm::vec3 before = mesh.positions[0];
        particles->Step(0.5f, eye, {0.0f, 0.0f, 1.0f});
        EXPECT_LT(mesh.positions[0].y, before.y + 0.01f);
        const glm::vec3 moved = eye + glm::vec3(0.0f, 0.0f, 300.0f);
        particles->Step(0.016f, moved, {0.0f, 0.0f, 1.0f});
        for (const glm::vec3& p : mesh.positions) EXPECT_LT(std::abs(p.z - moved.z), 17.0f);
        // Nothing falls inside the tunnel.
        tl::GameObject* tunnel = Named("Tunnel_0");
        ASSERT_NE(tunnel, nullptr);
        const glm::vec3 axis = tunnel->transform().forward();
        const glm::vec3 inside = tunnel->transform().position() + axis * 100.0f + glm::vec3(0.0f, 3.0f, 0.0f);
        particles->Step(0.016f, inside, axis);
        for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
            const glm::vec3 p = (mesh.positions[i] + mesh.positions[i + 1] + mesh.positions[i + 2]) / 3.0f;
            const glm::vec3 off = p - inside;
            const float along = glm::dot(off, axis);
            const float across = glm::length(glm::vec2(off.x - axis.x * along, off.z - axis.z * along));
            if (across < 4.0f && p.y < 7.0f && std::abs(along) < 10.0f) {
                EXPECT_EQ(mesh.positions[i], mesh.positions[i + 1]) << "a flake in the bore";
            }
        }

        effect->SetActive(false);
        EXPECT_FLOAT_EQ(tl::RenderSettings::Current().fogDensity, clear);
        EXPECT_FALSE(child->gameObject()->GetComponent<tl::MeshRenderer>()->visible());
    }
    // Snow and rain zones overlapping, switched off in either order, leave the air as it was.
    tl::GameObject* snow = Named("Snow");
    tl::GameObject* rain = Named("Rain_Drop");
    ASSERT_TRUE(snow && rain);
    const float clear = tl::RenderSettings::Current().fogDensity;
    snow->SetActive(true);
    rain->SetActive(true);
    snow->SetActive(false);
    EXPECT_GT(tl::RenderSettings::Current().fogDensity, clear);
    rain->SetActive(false);
    EXPECT_FLOAT_EQ(tl::RenderSettings::Current().fogDensity, clear);
}

}  // namespace
