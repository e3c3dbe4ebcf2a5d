/*
 * Checks how LightMapScript adds its own lightmaps to those of the scene and points renderers at
 * them. On waking it appends its textures to the global list and shifts each renderer's index by
 * the number of maps already there. A separate authoring step fills the renderer list from Tiling
 * components, and runs only when its flag is set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/LightMapScript.h"
#include "level/Tiling.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class LightMapScriptTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lightmap list is global, and its length decides the index shift, so a leftover map
        // would change the expected numbers.
        tl::LightmapSettings::SetLightmaps({});
    }
    void TearDown() override {
        tl::LightmapSettings::SetLightmaps({});
        EngineTest::TearDown();
    }
    // The textures are one pixel in size; the name is what tells them apart in the checks.
    static std::shared_ptr<tl::Texture> Tex(const std::string& name) {
        auto t = std::make_shared<tl::Texture>(1, 1);
        t->name = name;
        return t;
    }
};

TEST_F(LightMapScriptTest, ExtraLightmapsGoAfterTheScenesOwn) {
    tl::LightmapSettings::SetLightmaps({{Tex("scene0")}, {Tex("scene1")}});
    tl::MeshRenderer* r0 = nullptr;
    tl::MeshRenderer* r2 = nullptr;
    {
        // Filled before it wakes, the way the scene builder makes it.
        tl::Engine::Batch batch;
        r0 = tl::GameObject::Create("Barn")->AddComponent<tl::MeshRenderer>();
        r2 = tl::GameObject::Create("Silo")->AddComponent<tl::MeshRenderer>();
        auto* script = tl::GameObject::Create("LightMap")->AddComponent<LightMapScript>();
        script->J_Lightmap = {Tex("extra0"), Tex("extra1"), Tex("extra2")};
        script->J_renderer = {{r0, 0, {0.5f, 0.5f, 0.0f, 0.25f}}, {r2, 2, {1.0f, 1.0f, 0.5f, 0.5f}}};
        // Inside the batch the script has not woken yet, so the renderer still has its unset
        // index.
        EXPECT_EQ(r0->lightmapIndex, -1);
    }
    // Two scene maps come first, so authored index 0 becomes 0 + 2 = 2 and authored index 2
    // becomes 2 + 2 = 4.
    EXPECT_EQ(r0->lightmapIndex, 2);
    EXPECT_EQ(r2->lightmapIndex, 4);
    EXPECT_EQ(r0->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.0f, 0.25f));
    const auto& maps = tl::LightmapSettings::lightmaps();
    // All three extra maps are appended, 2 + 3 = 5, although no renderer uses extra1; skipping it
    // would break the index of the Silo.
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_EQ(maps[0].lightmapColor->name, "scene0");
    EXPECT_EQ(maps[1].lightmapColor->name, "scene1");
    EXPECT_EQ(maps[2].lightmapColor->name, "extra0");
    EXPECT_EQ(maps[4].lightmapColor->name, "extra2");
}

TEST_F(LightMapScriptTest, NoExtraRenderersLeavesTheLightingAlone) {
    tl::LightmapSettings::SetLightmaps({{Tex("scene0")}});
    // There is no batch here, so the component wakes at once with empty lists.
    auto* script = tl::GameObject::Create("LightMap")->AddComponent<LightMapScript>();
    (void)script;
    ASSERT_EQ(tl::LightmapSettings::lightmaps().size(), 1u);
    EXPECT_EQ(tl::LightmapSettings::lightmaps()[0].lightmapColor->name, "scene0");
}

TEST_F(LightMapScriptTest, TheAuthoringStepCollectsTilings) {
    auto* go = tl::GameObject::Create("Rock");
    auto* renderer = go->AddComponent<tl::MeshRenderer>();
    auto* tiling = go->AddComponent<Tiling>();
    tiling->LightMapIndexNumber = 1;
    tiling->LightMapOffset = {0.25f, 0.25f, 0.5f, 0.0f};
    auto* script = tl::GameObject::Create("LightMap")->AddComponent<LightMapScript>();
    script->CollectTilings();
    // With FillData unset the call does nothing, which protects a renderer list that is already
    // filled.
    EXPECT_TRUE(script->J_renderer.empty());  // only when asked to
    script->FillData = true;
    script->CollectTilings();
    // The flag is a one-time request: collecting clears it, so a later call does not collect
    // again.
    EXPECT_FALSE(script->FillData);
    ASSERT_EQ(script->J_renderer.size(), 1u);
    EXPECT_EQ(script->J_renderer[0].renderer.get(), renderer);
    // The index is stored as authored; the shift past the scene's maps belongs to waking, not to
    // this step.
    EXPECT_EQ(script->J_renderer[0].lightmapIndex, 1);
    EXPECT_EQ(script->J_renderer[0].lightmapOffsetScale, glm::vec4(0.25f, 0.25f, 0.5f, 0.0f));
}

}  // namespace
