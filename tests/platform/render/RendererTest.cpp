/*
 * Checks what the renderer decides to draw, in which order and with what lighting, without any
 * graphics. Each test places objects in a small world, renders a frame into a RecordingDevice and
 * compares the recorded calls with what the scene should give. The renderer, screen size, render
 * settings and static batches are reached through global access, so the fixture and the tests put
 * back what they change. Rendering and running the engine are separate steps here: Render draws
 * the world as it stands, while Frames lets the engine advance, which the tests do after
 * destroying objects.
 */
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatching.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"
#include "platform/render/RecordingDevice.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// A box one unit wide around the origin, so its faces lie at 0.5 and it has 12 triangles, or 36
// indices. Distances and counts in the tests rest on this. Each call builds a new mesh, and tests
// use that to tell draws apart by pointer.
std::shared_ptr<tl::Mesh> Cube() {
    tl::MeshBuilder b;
    b.AddBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    return b.Build("Cube");
}

// A camera at the origin looking along +Z, and a renderer recording what it would draw.
class RendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Screen::SetSize(1280, 720);
        tl::RenderSettings::Reset();
        auto d = std::make_unique<RecordingDevice>();
        // The plain pointer is taken before the device is moved into the renderer, which holds it
        // from then on. It is good only until SetDevice is called again.
        device = d.get();
        tl::Renderer::Get().SetDevice(std::move(d));
        cameraObject = tl::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<tl::Camera>();
        cube = Cube();
        material = tl::Material::Make("Grey", {0.5f, 0.5f, 0.5f, 1.0f});
    }
    void TearDown() override {
        // The world is taken down while the recorder is still set; the device and the global
        // settings go after it, so the next test starts from defaults.
        EngineTest::TearDown();
        tl::Renderer::Get().SetDevice(nullptr);
        tl::RenderSettings::Reset();
        tl::Screen::Reset();
    }
    // A null mesh or material means the fixture's shared one, so boxes placed with the defaults
    // can merge into one instanced call. Pass a mesh of its own to follow one box through the
    // recorded draws.
    tl::MeshRenderer* Place(glm::vec3 at, int layer = 0, std::shared_ptr<tl::Material> m = nullptr, std::shared_ptr<tl::Mesh> mesh = nullptr) {
        tl::GameObject* g = tl::GameObject::Create("Box");
        g->layer = layer;
        g->transform().SetPosition(at);
        return g->AddComponent<tl::MeshRenderer>(mesh ? mesh : cube, m ? m : material);
    }
    // Calls the renderer directly, because this fixture installs no frame hook. The step of 1/60 s
    // matters only to effects that advance with time, such as motion blur.
    void Render() { tl::Renderer::Get().RenderFrame(1.0f / 60.0f); }

    RecordingDevice* device = nullptr;
    tl::GameObject* cameraObject = nullptr;
    tl::Camera* camera = nullptr;
    std::shared_ptr<tl::Mesh> cube;
    std::shared_ptr<tl::Material> material;
};

// Layer cull distances decide per layer how far things are drawn; 0 means the far plane.
TEST_F(RendererTest, LayerCullDistances) {
    // Only layers 8 to 11 get a limit; the others keep 0, which is why the box at 250 on layer 0
    // is drawn and the one on layer 9 is not.
    for (int layer : {8, 9, 10, 11}) camera->layerCullDistances[static_cast<std::size_t>(layer)] = 200.0f;
    struct Case {
        const char* what;
        glm::vec3 at;
        int layer;
        bool spherical;
        bool drawn;
    };
    const Case cases[] = {
        {"small scenery nearby", {0, 0, 150}, 8, false, true},
        {"small scenery beyond its distance", {0, 0, 250}, 9, false, false},
        {"the same distance on an ordinary layer", {0, 0, 250}, 0, false, true},
        {"anything beyond the far plane", {0, 0, 1100}, 0, false, false},
        {"to the side, measured along the view", {150, 0, 190}, 10, false, true},
        {"to the side, measured from the camera", {150, 0, 190}, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box at (150, 0, 190) tells the two measures apart. Along the view it is 190 away,
        // inside the limit of 200; in a straight line it is the root of 150² + 190², about 242,
        // and so outside.
        camera->layerCullSpherical = c.spherical;
        camera->fieldOfView = 120.0f;  // wide enough to see the sideways boxes
        tl::MeshRenderer* r = Place(c.at, c.layer);
        Render();
        EXPECT_EQ(device->InstancesOf(cube.get()), c.drawn ? 1 : 0);
        tl::Destroy(r->gameObject());
        // The engine runs a frame so that the destroyed box is gone before the next case counts
        // instances.
        Frames(1);
    }
}

TEST_F(RendererTest, CullingMaskAndFrustum) {
    Place({0, 0, 10}, 0);
    Place({0, 0, -10}, 0);  // behind the camera
    Place({0, 0, 12}, 5);
    Render();
    EXPECT_EQ(device->InstancesOf(cube.get()), 2);
    camera->cullingMask &= ~(1u << 5);
    Render();
    EXPECT_EQ(device->InstancesOf(cube.get()), 1);
    // The box behind the camera and the one on the masked layer both count as culled. The figure
    // is for the last frame alone: adding up the two frames would give 3.
    EXPECT_EQ(tl::Renderer::Get().stats().culledRenderers, 2);
}

// A fine and a coarse copy of one model: exactly one of them is drawn at any distance, on its
// own or merged into a static batch.
TEST_F(RendererTest, DetailRangesDrawExactlyOneCopy) {
    // A second mesh of the same shape, so that the recorded pointer shows which copy was drawn.
    auto coarseMesh = Cube();
    for (bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batched" : "on their own");
        tl::GameObject* root = tl::GameObject::Create("Model");
        auto* fine = root->AddComponent<tl::MeshRenderer>(cube, material);
        // The ranges meet at 50, and the lower end belongs to the range while the upper end does
        // not. At exactly 50 the coarse copy shows, so there is neither a gap nor a double draw.
        fine->lodRange = {0.0f, 50.0f};
        tl::GameObject* far = tl::GameObject::Create("Far", root);
        auto* coarse = far->AddComponent<tl::MeshRenderer>(coarseMesh, material);
        coarse->lodRange = {50.0f, std::numeric_limits<float>::infinity()};
        fine->isStatic = coarse->isStatic = batched;
        root->transform().SetPosition({0.0f, 0.0f, 10.0f});
        if (batched) {
            ASSERT_EQ(tl::StaticBatching::Combine(root), 2);
        }
        // The camera backs away from the box, whose near face is half a metre before its centre.
        for (float z : {10.0f, 50.49f, 50.5f, 50.51f, 300.0f}) {
            // Distance is measured to the near face, so the switch comes with the centre at 50.5:
            // 50.49 gives 49.99 and the fine copy, 50.5 gives exactly 50 and the coarse one.
            SCOPED_TRACE(z);
            cameraObject->transform().SetPosition({0.0f, 0.0f, 10.0f - z});
            Render();
            ASSERT_EQ(device->draws.size(), 1u);
            bool fineShown = device->draws[0].mesh == cube.get();
            // A batched copy is drawn with a merged mesh, which is neither of the two cubes. The
            // batch is looked up by that mesh, and its upper limit tells the copies apart: 50 for
            // the fine one, infinity for the coarse one.
            for (const auto& batch : tl::StaticBatching::Batches()) {
                if (batch->mesh.get() == device->draws[0].mesh) fineShown = batch->lodRange.y == 50.0f;
            }
            EXPECT_EQ(fineShown, z < 50.5f);
        }
        tl::Destroy(root);
        cameraObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
        Frames(1);
    }
}

// Whatever the fog hides completely is not drawn; the sky still is.
TEST_F(RendererTest, ThingsLostInTheFogAreNotDrawn) {
    // The far plane is moved well past both boxes, so that fog alone can decide whether the one at
    // 1200 is drawn.
    camera->farClipPlane = 5000.0f;
    Place({0, 0, 500});
    Place({0, 0, 1200});
    tl::RenderSettings& rs = tl::RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = tl::RenderSettings::FogMode::ExponentialSquared;
    // What shows through this fog is exp(-(density x distance)²). At 500 that is exp(-1.5625),
    // about 0.21, so the box is drawn; at 1200 it is exp(-9), about 0.0001, so it is dropped.
    rs.fogDensity = 0.0025f;  // all but gone by 1000 m
    Render();
    EXPECT_EQ(device->InstancesOf(cube.get()), 1);
    rs.fogMode = tl::RenderSettings::FogMode::Linear;
    rs.fogStartDistance = 0.0f;
    // Linear fog is complete at its end distance. At 1200 of 1300 about 8 percent still shows, so
    // both boxes are drawn.
    rs.fogEndDistance = 1300.0f;
    Render();
    EXPECT_EQ(device->InstancesOf(cube.get()), 2);
    rs.fog = false;
    Render();
    EXPECT_EQ(device->InstancesOf(cube.get()), 2);
}

TEST_F(RendererTest, CopiesOfAMeshDrawAsOneInstancedCall) {
    auto other = tl::Material::Make("Red", {1, 0, 0, 1});
    // Ten boxes across and five rows deep, from z 20 to 24, all in view so that none of the 50 is
    // lost to culling.
    for (int i = 0; i < 50; ++i) Place({static_cast<float>(i % 10) - 5.0f, 0.0f, 20.0f + static_cast<float>(i / 10)});
    for (int i = 0; i < 5; ++i) Place({0.0f, 3.0f, 20.0f + static_cast<float>(i)}, 0, other);
    tl::MeshRenderer* hidden = Place({0.0f, -3.0f, 20.0f});
    hidden->SetEnabled(false);
    Render();
    const auto draws = device->DrawsOf(cube.get());
    ASSERT_EQ(draws.size(), 2u);
    int grey = 0, red = 0;
    // Picks the counter by material, then adds the number of instances in the call. Two calls in
    // all mean that copies merge only when they share both mesh and material.
    for (const auto& d : draws) (d.material == material.get() ? grey : red) += static_cast<int>(d.instances.size());
    EXPECT_EQ(grey, 50);
    EXPECT_EQ(red, 5);
    EXPECT_EQ(tl::Renderer::Get().stats().triangles, 55 * 12);
}

TEST_F(RendererTest, OwnMaterialCopiesChangeOneRendererOnly) {
    tl::MeshRenderer* a = Place({0, 0, 10});
    tl::MeshRenderer* b = Place({1, 0, 10});
    // Asking for material() gives this renderer a copy and puts it in sharedMaterial, so the
    // colour set here leaves the common material alone. It also ends the sharing: the two boxes
    // now need a call each.
    a->material()->color = {0, 1, 0, 1};
    EXPECT_EQ(b->sharedMaterial, material);
    EXPECT_NE(a->sharedMaterial, material);
    EXPECT_EQ(material->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(a->material(), a->sharedMaterial.get());  // the copy is made once
    Render();
    EXPECT_EQ(device->DrawsOf(cube.get()).size(), 2u);
}

TEST_F(RendererTest, OpaqueNearFirstThenSkyThenTransparentFarFirst) {
    auto glass = tl::Material::Make("Glass", {1, 1, 1, 0.5f});
    auto sky = tl::Material::MakeSky("Sky", {0, 0, 1}, {1, 1, 1}, {0, 1, 0});
    tl::RenderSettings::Current().skybox = sky;
    // Separate meshes keep the two opaque boxes from merging into one instanced call, which would
    // leave no order to check.
    auto farMesh = Cube(), nearMesh = Cube();
    Place({0, 0, 40}, 0, nullptr, farMesh);
    Place({0, 0, 5}, 0, nullptr, nearMesh);
    tl::MeshRenderer* nearGlass = Place({0, 0, 8}, 0, glass);
    tl::MeshRenderer* farGlass = Place({0, 0, 30}, 0, glass, farMesh);
    Render();
    ASSERT_EQ(device->draws.size(), 4u);
    // The expected depths are 5, 40, 30, 8. Opaque things go nearest first, and the glass, with
    // alpha 0.5, follows from far to near so that each pane blends over what lies behind it.
    EXPECT_EQ(device->draws[0].mesh, nearMesh.get());
    EXPECT_EQ(device->draws[1].mesh, farMesh.get());
    EXPECT_EQ(device->draws[2].mesh, farGlass->mesh.get());
    EXPECT_EQ(device->draws[3].mesh, nearGlass->mesh.get());
    ASSERT_EQ(device->skies.size(), 1u);
    EXPECT_EQ(device->skies[0], sky.get());
    // Without a sky the camera clears to its colour.
    tl::RenderSettings::Current().skybox = nullptr;
    Render();
    EXPECT_TRUE(device->skies.empty());
    EXPECT_EQ(device->views[0].clear, tl::Camera::ClearFlags::SolidColor);
}

TEST_F(RendererTest, CamerasDrawInDepthOrder) {
    tl::GameObject* second = tl::GameObject::Create("Overlay camera");
    auto* front = second->AddComponent<tl::Camera>();
    front->depth = 5.0f;
    front->clearFlags = tl::Camera::ClearFlags::Depth;
    // The fixture's camera was created first and also has the lower depth. The third camera is
    // disabled and must not add a view.
    camera->depth = -1.0f;
    tl::GameObject* third = tl::GameObject::Create("Off camera");
    third->AddComponent<tl::Camera>()->SetEnabled(false);
    Place({0, 0, 10});
    Render();
    ASSERT_EQ(device->views.size(), 2u);
    EXPECT_EQ(device->views[0].clear, tl::Camera::ClearFlags::SolidColor);  // no sky in this scene
    EXPECT_EQ(device->views[1].clear, tl::Camera::ClearFlags::Depth);
    // The main camera is found by its tag, so the second camera's higher depth makes no
    // difference.
    EXPECT_EQ(tl::Camera::main(), camera);
}

TEST_F(RendererTest, MainCameraIsTheFirstEnabledOneTaggedSo) {
    cameraObject->tag = "Untagged";
    EXPECT_EQ(tl::Camera::main(), nullptr);
    tl::GameObject* g = tl::GameObject::Create("Tagged");
    g->tag = "MainCamera";
    auto* c = g->AddComponent<tl::Camera>();
    EXPECT_EQ(tl::Camera::main(), c);
    // Deactivating the object is enough to rule its camera out, though the camera component itself
    // stays enabled.
    g->SetActive(false);
    EXPECT_EQ(tl::Camera::main(), nullptr);
}

TEST_F(RendererTest, StaticBatchesDrawTheSourcesThatStillShow) {
    tl::GameObject* root = tl::GameObject::Create("Scenery");
    std::vector<tl::MeshRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        tl::GameObject* g = tl::GameObject::Create("Part", root);
        g->transform().SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 10.0f});
        auto* r = g->AddComponent<tl::MeshRenderer>(cube, material);
        r->isStatic = true;
        parts.push_back(r);
    }
    tl::MeshRenderer* moving = Place({0, 2, 10});  // not static: stays on its own
    // Combine returns how many renderers it merged. The parts share a mesh, a material and the
    // default detail range, so all three land in one batch of 3 x 12 = 36 triangles.
    EXPECT_EQ(tl::StaticBatching::Combine(root), 3);
    ASSERT_EQ(tl::StaticBatching::Batches().size(), 1u);
    const tl::Mesh* merged = tl::StaticBatching::Batches()[0]->mesh.get();
    EXPECT_EQ(merged->triangleCount(), 36u);
    // Merged in world space: the batch's box spans all three.
    EXPECT_NEAR(tl::StaticBatching::Batches()[0]->bounds.max.x, 4.5f, 1e-4f);

    Render();
    ASSERT_EQ(device->DrawsOf(merged).size(), 1u);
    EXPECT_EQ(device->DrawsOf(merged)[0].indexCount, 108u);
    EXPECT_EQ(device->InstancesOf(cube.get()), 1);  // only the moving one

    // Hiding the middle source splits the batch into two runs.
    parts[1]->gameObject()->SetActive(false);
    Render();
    // One draw covers one unbroken run of indices. Without the middle part's 36, the first and
    // last parts are 36 each with a hole between them, so they take two calls.
    ASSERT_EQ(device->DrawsOf(merged).size(), 2u);
    EXPECT_EQ(device->DrawsOf(merged)[0].indexCount + device->DrawsOf(merged)[1].indexCount, 72u);

    // A source given its own material draws alone with it.
    parts[0]->material()->color = {1, 0, 0, 1};
    Render();
    // The two are the moving box and the first part, now drawn with its own mesh. They differ in
    // material, but InstancesOf counts by mesh alone. Only the last part is still drawn from the
    // batch, in a single run.
    EXPECT_EQ(device->InstancesOf(cube.get()), 2);
    ASSERT_EQ(device->DrawsOf(merged).size(), 1u);

    // When every source is gone, so is the batch.
    tl::Destroy(root);
    tl::Destroy(moving->gameObject());
    // The batch goes when the engine runs a frame after its sources were destroyed.
    Frames(1);
    EXPECT_TRUE(tl::StaticBatching::Batches().empty());
}

TEST_F(RendererTest, NearestLampsAndTheSun) {
    auto* sunObject = tl::GameObject::Create("Sun");
    sunObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // shining straight down
    auto* weak = sunObject->AddComponent<tl::Light>(tl::Light::Type::Directional);
    weak->intensity = 0.2f;
    auto* strongObject = tl::GameObject::Create("Strong sun");
    auto* strong = strongObject->AddComponent<tl::Light>(tl::Light::Type::Directional);
    strong->intensity = 0.9f;
    for (int i = 0; i < 12; ++i) {
        tl::GameObject* g = tl::GameObject::Create("Lamp");
        // Lamps stand at z 5, 15 and so on up to 115. With the first one off, 11 are left, more
        // than a view can hold, so the nearest to the camera are kept: those from 15 to 85.
        g->transform().SetPosition({0.0f, 2.0f, 5.0f + 10.0f * static_cast<float>(i)});
        auto* l = g->AddComponent<tl::Light>(tl::Light::Type::Point);
        l->range = 8.0f;
        if (i == 0) l->SetEnabled(false);
    }
    Place({0, 0, 10});
    auto* far = Place({0, 0, 60}, 0, tl::Material::Make("Far", {0.5f, 0.5f, 0.5f, 1.0f}));
    Render();
    const tl::ViewSetup& v = device->views.at(0);
    EXPECT_TRUE(v.hasSun);
    EXPECT_NEAR(v.sunColor.r, strong->color.r * 0.9f, 1e-5f);  // the brightest directional light
    ASSERT_EQ(v.lamps.size(), static_cast<std::size_t>(tl::Light::kMaxLamps));
    EXPECT_NEAR(v.lamps[0].position.z, 15.0f, 1e-4f);  // the disabled one is left out
    EXPECT_NEAR(v.lamps.back().position.z, 85.0f, 1e-4f);
    // Each draw is lit only by the lamps whose reach touches it.
    EXPECT_EQ(device->DrawsOf(cube.get()).size(), 2u);
    for (const RecordingDevice::Call& c : device->DrawsOf(cube.get())) {
        const bool isFar = c.material == far->sharedMaterial.get();
        // Bit n stands for lamps[n] of the view. The lamps at 55 and 65 are entries 4 and 5, which
        // gives 0b110000. Each is about 4.7 from the box at 60, within the range of 8, while the
        // next ones along are over 14 away.
        EXPECT_EQ(c.lampMask, isFar ? 0b110000u : 0b1u);  // lamps at 55 and 65 m; at 15 m
    }
    // The scene's chosen sun wins over brightness.
    tl::RenderSettings::Current().sun = weak;
    Render();
    // The weak sun shines straight down, yet the expected y is +1: the stored direction points
    // towards the sun, not along its light.
    EXPECT_NEAR(device->views.at(0).sunDirection.y, 1.0f, 1e-4f);
}

TEST_F(RendererTest, MotionBlurFollowsItsSwitchEachDrawnFrame) {
    auto* blur = cameraObject->AddComponent<tl::MotionBlur>();
    blur->blurAmount = 0.0f;
    blur->isBlurActivate = true;
    // The amount moves towards its target by the factor, here from 0 half way to 0.5, which is
    // 0.25. The blur pass of the same frame already uses the new value.
    tl::Renderer::Get().RenderFrame(0.05f);  // factor 10 x 0.05 = half way
    ASSERT_EQ(device->blurs.size(), 1u);
    EXPECT_NEAR(blur->blurAmount, 0.25f, 1e-6f);
    EXPECT_NEAR(device->blurs[0].keep, 0.25f, 1e-6f);
    EXPECT_EQ(blur->accumTexture, glm::ivec2(1280, 720));
    // The unclamped factor would be 10 x 0.2 = 2 and would carry the amount past its target.
    tl::Renderer::Get().RenderFrame(0.2f);  // factor clamped to 1
    EXPECT_NEAR(blur->blurAmount, 0.5f, 1e-6f);
    blur->isBlurActivate = false;
    tl::Renderer::Get().RenderFrame(0.05f);
    EXPECT_NEAR(blur->blurAmount, 0.25f, 1e-6f);
    tl::Renderer::Get().RenderFrame(0.0f);  // a redraw of the same moment changes nothing
    EXPECT_NEAR(blur->blurAmount, 0.25f, 1e-6f);
    // A buffer that kept everything would freeze the picture.
    blur->_maxblurAmount = 1.0f;
    blur->isBlurActivate = true;
    tl::Renderer::Get().RenderFrame(1.0f);
    EXPECT_FLOAT_EQ(blur->blurAmount, 1.0f);
    // The limit applies to what the device is told to keep; blurAmount itself still reaches 1.
    EXPECT_FLOAT_EQ(device->blurs.at(0).keep, tl::MotionBlur::kMaximumBlur);
    // Keeping nothing of the old picture needs no passes at all.
    blur->isBlurActivate = false;
    blur->blurAmount = 0.0f;
    tl::Renderer::Get().RenderFrame(0.1f);
    EXPECT_TRUE(device->blurs.empty());
    blur->blurAmount = 0.5f;
    blur->SetEnabled(false);
    tl::Renderer::Get().RenderFrame(0.1f);
    EXPECT_TRUE(device->blurs.empty());
    EXPECT_FLOAT_EQ(blur->blurAmount, 0.5f);  // a disabled effect does not advance
}

TEST_F(RendererTest, LightmapsReachTheirRenderers) {
    auto lm0 = std::make_shared<tl::Texture>(4, 4), lm1 = std::make_shared<tl::Texture>(4, 4);
    tl::LightmapSettings::SetLightmaps({{lm0}, {lm1}});
    tl::MeshRenderer* r = Place({0, 0, 10});
    r->lightmapIndex = 1;
    r->lightmapScaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    // A mesh of its own keeps this box's draw apart from the other's. Index 7 is past the two
    // lightmaps set above and must come out as null.
    tl::MeshRenderer* none = Place({0, 1, 10}, 0, nullptr, Cube());
    none->lightmapIndex = 7;  // no such lightmap: drawn with ordinary light
    Render();
    const auto d = device->DrawsOf(cube.get());
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].lightmap, lm1.get());
    // The lightmap belongs to the whole call, but its scale and offset travel with each instance.
    EXPECT_EQ(d[0].instances[0].lightmapScaleOffset, glm::vec4(0.5f, 0.25f, 0.1f, 0.2f));
    EXPECT_EQ(device->DrawsOf(none->mesh.get()).at(0).lightmap, nullptr);
}

TEST_F(RendererTest, EverySceneStartsWithDefaultLightingAndNoLightmaps) {
    tl::SceneManager::Register("LightingA", [] {
        tl::RenderSettings::Current().fog = true;
        tl::LightmapSettings::SetLightmaps({{std::make_shared<tl::Texture>(2, 2)}});
    });
    // This scene sets nothing up, so the defaults found after loading it can only come from the
    // scene change itself.
    tl::SceneManager::Register("LightingB", [] {});
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("LightingA"));
    EXPECT_TRUE(tl::RenderSettings::Current().fog);
    EXPECT_EQ(tl::LightmapSettings::lightmaps().size(), 1u);
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("LightingB"));
    EXPECT_FALSE(tl::RenderSettings::Current().fog);
    EXPECT_TRUE(tl::LightmapSettings::lightmaps().empty());
    // The names are taken out again so that they do not stay registered for later tests.
    tl::SceneManager::Unregister("LightingA");
    tl::SceneManager::Unregister("LightingB");
}

TEST_F(RendererTest, OverlaysDrawInOrderAndOneFailingSparesTheRest) {
    std::vector<int> order;
    tl::Renderer& r = tl::Renderer::Get();
    const int a = r.AddOverlay(10, [&](tl::DrawList2D& l) {
        order.push_back(10);
        l.AddRect({0, 0}, {10, 10}, {1, 1, 1, 1});
    });
    // Added second but with the lower order, so it must run first. That makes it the one that
    // throws, with the working overlay still to come.
    const int b = r.AddOverlay(-5, [&](tl::DrawList2D&) {
        order.push_back(-5);
        throw std::runtime_error("broken widget");
    });
    Render();
    EXPECT_EQ(order, (std::vector<int>{-5, 10}));
    // The one command is the rectangle of the overlay that worked.
    EXPECT_EQ(device->overlayCommands, 1);
    EXPECT_TRUE(Logged("broken widget"));
    // Both callbacks hold a reference to the local list, so they must be removed before this test
    // returns.
    r.RemoveOverlay(a);
    r.RemoveOverlay(b);
    order.clear();
    Render();
    EXPECT_TRUE(order.empty());
}

TEST_F(RendererTest, NothingIsDrawnWithoutADeviceOrWhileMinimised) {
    Place({0, 0, 10});
    tl::Screen::SetSize(0, 0);
    Render();
    // The recorder's count goes up in EndFrame, so 0 shows that no frame was completed at size 0 x
    // 0.
    EXPECT_EQ(device->frames, 0);
    tl::Screen::SetSize(1280, 720);
    tl::Renderer::Get().SetDevice(nullptr);
    // The recorder was handed over to the renderer, so the fixture's pointer is dropped along with
    // it. The render that follows has to return quietly with no device.
    device = nullptr;
    Render();
    std::string why;
    const test_support::TempFolder dir("trackline-no-device");
    EXPECT_FALSE(tl::Renderer::Get().Screenshot(dir / "none.png", &why));
    EXPECT_NE(why.find("no renderer"), std::string::npos);
}

}  // namespace
