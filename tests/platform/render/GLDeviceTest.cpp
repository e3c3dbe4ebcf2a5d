#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/OffscreenGL.h"
#include "platform/scene/Log.h"
#include "platform/ui/Screen.h"

namespace {

// Every shader variant compiles on the desktop context and on an OpenGL ES 3.0 one, from the
// same sources.
TEST(GLShaders, EveryVariantCompilesForDesktopAndES) {
    std::string why;
    tl::GLWindow* desktop = OffscreenGL::Get(&why);
    if (!desktop) GTEST_SKIP() << "No OpenGL context can be made on this machine: " << why;
    {
        tl::GLDevice d({desktop->gles(), 0, nullptr, false});
        std::string error;
        EXPECT_TRUE(d.CompileAllShaders(&error)) << error;
    }
    tl::GLWindow::Options o;
    o.offscreen = true;
    o.gles = true;
    o.width = 64;
    o.height = 64;
    auto es = tl::GLWindow::Create(o, &why);
    if (!es) {
        desktop->MakeCurrent();
        GTEST_SKIP() << "No OpenGL ES 3.0 context on this machine: " << why;
    }
    EXPECT_TRUE(es->gles());
    {
        tl::GLDevice d({true, 0, nullptr, false});
        std::string error;
        EXPECT_TRUE(d.CompileAllShaders(&error)) << error;
    }
    es.reset();
    desktop->MakeCurrent();
}

// A flat white square on black, seen by an orthographic camera 10 units across.
class GLPictureTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        samples = 0;  // exact pixel values
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        tl::GameObject* cam = tl::GameObject::Create("Camera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<tl::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->clearFlags = tl::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        tl::MeshBuilder b;
        b.AddQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, 0, -1});
        square = tl::GameObject::Create("Square");
        auto white = tl::Material::Make("White", {1, 1, 1, 1}, tl::Material::Shader::Unlit);
        square->AddComponent<tl::MeshRenderer>(b.Build("Square"), white);
    }
    // The pixel under a world point on the z = 0 plane.
    glm::u8vec4 Pixel(const tl::Bitmap& img, glm::vec2 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint({world, 0.0f});
        return img.At(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    }
    tl::Camera* camera = nullptr;
    tl::GameObject* square = nullptr;
};

TEST_F(GLPictureTest, PlusXIsOnTheRightAndPlusYAtTheTop) {
    square->transform().SetPosition({3.0f, 2.0f, 0.0f});
    const tl::Bitmap img = RenderFrame();
    EXPECT_EQ(Pixel(img, {3.0f, 2.0f}).r, 255);
    EXPECT_EQ(Pixel(img, {-3.0f, 2.0f}).r, 0);
    EXPECT_EQ(Pixel(img, {3.0f, -2.0f}).r, 0);
    // Orthographic size is half the view's height: the square's centre sits at 70 % of the height.
    const int row = static_cast<int>(720.0f * (1.0f - 0.7f));
    EXPECT_EQ(img.At(640 + static_cast<int>(3.0f / 5.0f * 360.0f), row).r, 255);
}

TEST_F(GLPictureTest, BackFacesAreNotDrawnUnlessDoubleSided) {
    square->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing away from the camera
    EXPECT_EQ(Pixel(RenderFrame(), {0.0f, 0.0f}).r, 0);
    square->GetComponent<tl::MeshRenderer>()->material()->doubleSided = true;
    EXPECT_EQ(Pixel(RenderFrame(), {0.0f, 0.0f}).r, 255);
}

// A fading texture shows itself near the camera and its average colour beyond its distance.
TEST_F(GLPictureTest, ATextureFadesToItsAverageWithDistance) {
    auto checker = std::make_shared<tl::Texture>(2, 2);
    checker->filter = tl::Texture::Filter::Nearest;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker->SetPixel(x, y, {v, v, v, 255});
        }
    }
    checker->Apply();
    tl::Material* m = square->GetComponent<tl::MeshRenderer>()->material();
    m->mainTexture = checker;
    struct Case {
        float fadeDistance;  // the square is 10 m from the camera
        bool textured;
    };
    for (const Case c : {Case{0.0f, true}, Case{100.0f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.fadeDistance);
        m->textureFadeDistance = c.fadeDistance;
        const tl::Bitmap img = RenderFrame();
        const int a = Pixel(img, {-0.5f, -0.5f}).r, b = Pixel(img, {0.5f, -0.5f}).r;
        if (c.textured) {
            EXPECT_EQ(std::abs(a - b), 255);
        } else {
            EXPECT_NEAR(a, 128, 2);
            EXPECT_NEAR(b, 128, 2);
        }
    }
}

// The motion blur keeps blurAmount of the previous picture each frame: a square that jumps
// leaves a fading copy behind.
TEST_F(GLPictureTest, MotionBlurLeavesAFadingTrail) {
    auto* blur = camera->gameObject()->AddComponent<tl::MotionBlur>();
    blur->blurAmount = 0.5f;
    blur->_maxblurAmount = 0.5f;
    blur->isBlurActivate = true;
    square->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    tl::Bitmap img = RenderFrame();  // the first frame starts the buffer: no trail yet
    EXPECT_EQ(Pixel(img, {-3.0f, 0.0f}).r, 255);
    square->transform().SetPosition({3.0f, 0.0f, 0.0f});
    img = RenderFrame();
    EXPECT_NEAR(Pixel(img, {-3.0f, 0.0f}).r, 128, 2);
    EXPECT_NEAR(Pixel(img, {3.0f, 0.0f}).r, 128, 2);
    img = RenderFrame();
    EXPECT_NEAR(Pixel(img, {-3.0f, 0.0f}).r, 64, 2);
    EXPECT_NEAR(Pixel(img, {3.0f, 0.0f}).r, 191, 2);
    // The softened trail still fades, and the picture stays sound.
    blur->extraBlur = true;
    img = RenderFrame();
    EXPECT_LT(Pixel(img, {-3.0f, 0.0f}).r, 64);
    EXPECT_GT(Pixel(img, {3.0f, 0.0f}).r, 191);
    // After frames without blur, the trail starts afresh: nothing stale comes back.
    blur->extraBlur = false;
    blur->isBlurActivate = false;
    blur->blurAmount = 0.0f;
    RenderFrame();
    square->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    RenderFrame();
    square->transform().SetPosition({0.0f, 3.0f, 0.0f});
    blur->isBlurActivate = true;
    blur->blurAmount = 0.5f;
    img = RenderFrame();
    EXPECT_EQ(Pixel(img, {3.0f, 0.0f}).r, 0);
    EXPECT_EQ(Pixel(img, {-3.0f, 0.0f}).r, 0);
    EXPECT_EQ(Pixel(img, {0.0f, 3.0f}).r, 255);
    // A new screen size starts a new buffer: no stale trail.
    square->transform().SetPosition({3.0f, 0.0f, 0.0f});
    RenderFrame();
    tl::Screen::SetSize(800, 600);
    img = RenderFrame();
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(Pixel(img, {-3.0f, 0.0f}).r, 0);
    EXPECT_EQ(blur->accumTexture, glm::ivec2(800, 600));
    EXPECT_FALSE(Logged("OpenGL error"));
}

// The interface goes over the blurred picture and never into the blur's memory: a panel shown
// for one frame leaves no ghost in the next.
TEST_F(GLPictureTest, TheInterfaceIsDrawnOverTheBlurAndLeavesNoTrail) {
    auto* blur = camera->gameObject()->AddComponent<tl::MotionBlur>();
    blur->blurAmount = 0.5f;
    blur->_maxblurAmount = 0.5f;
    blur->isBlurActivate = true;
    square->transform().SetPosition({3.0f, 0.0f, 0.0f});
    bool panel = true;
    const int id = tl::Renderer::Get().AddOverlay(0, [&panel](tl::DrawList2D& list) {
        if (panel) list.AddRect({100.0f, 100.0f}, {200.0f, 200.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    });
    RenderFrame();
    tl::Bitmap img = RenderFrame();
    EXPECT_EQ(img.At(150, img.height - 150).g, 255);
    EXPECT_EQ(Pixel(img, {3.0f, 0.0f}).r, 255);
    panel = false;
    img = RenderFrame();
    EXPECT_EQ(img.At(150, img.height - 150).g, 0);
    EXPECT_EQ(Pixel(img, {3.0f, 0.0f}).r, 255);
    tl::Renderer::Get().RemoveOverlay(id);
    EXPECT_FALSE(Logged("OpenGL error"));
}

// The interface is kept from frame to frame and drawn again only where it changes: a
// translucent panel blends with the picture under it as if drawn straight over it, in the
// frame it changes and in the frames after, and a panel that moves or changes colour leaves
// nothing of its old self behind.
TEST_F(GLPictureTest, AKeptInterfaceBlendsLikeOneDrawnEachFrameAndFollowsItsChanges) {
    square->transform().SetPosition({3.0f, 0.0f, 0.0f});
    const glm::vec3 s = camera->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    const glm::vec2 onSquare(s.x, s.y), onBlack(200.0f, 360.0f);
    glm::vec2 at = onSquare;
    glm::vec4 color{1.0f, 0.0f, 0.0f, 0.5f};
    const int id = tl::Renderer::Get().AddOverlay(0, [&](tl::DrawList2D& list) {
        list.AddRect(at - 20.0f, at + 20.0f, color);
        list.AddRect(onBlack - 20.0f, onBlack + 20.0f, {0.0f, 0.0f, 1.0f, 0.25f});
    });
    auto pixel = [](const tl::Bitmap& img, glm::vec2 p) { return glm::ivec4(img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y))); };
    auto near = [](glm::ivec4 got, glm::ivec4 want) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(got[k] - want[k]) > 1) return ::testing::AssertionFailure() << got[0] << ", " << got[1] << ", " << got[2];
        return ::testing::AssertionSuccess();
    };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const tl::Bitmap img = RenderFrame();
        EXPECT_TRUE(near(pixel(img, onSquare), {255, 128, 128, 255})) << "half red over white";
        EXPECT_TRUE(near(pixel(img, onBlack), {0, 0, 64, 255})) << "a quarter of blue over black";
    }
    at = onSquare + glm::vec2(0.0f, 100.0f);
    tl::Bitmap img = RenderFrame();
    EXPECT_TRUE(near(pixel(img, onSquare), {255, 255, 255, 255})) << "the panel moved away";
    EXPECT_TRUE(near(pixel(img, at), {128, 0, 0, 255})) << "and shows where it went";
    color = {0.0f, 1.0f, 0.0f, 1.0f};
    img = RenderFrame();
    EXPECT_TRUE(near(pixel(img, at), {0, 255, 0, 255})) << "in its new colour";
    EXPECT_TRUE(near(pixel(img, onBlack), {0, 0, 64, 255})) << "the other panel is kept";
    tl::Renderer::Get().RemoveOverlay(id);
    EXPECT_FALSE(Logged("OpenGL error"));
}

// A pop-up over a page: the page's labels, a dimming sheet and a nearly opaque box over them.
// What shows of a label through the box is what the two alphas let through (3 % of the dimmed
// label, a few levels), in the frame the pop-up opens and after a part of it is drawn again;
// the label drawn after the box, or the box's alpha lost on the way, would show it plainly.
TEST_F(GLPictureTest, ALabelUnderANearlyOpaquePopUpHardlyShows) {
    tl::Font* font = tl::Font::Default();
    const glm::vec2 label(400.0f, 400.0f), beside(400.0f, 300.0f);
    float pageNumber = 0.0f;
    const int id = tl::Renderer::Get().AddOverlay(0, [&](tl::DrawList2D& list) {
        list.AddRect(label - glm::vec2(60.0f, 20.0f), label + glm::vec2(60.0f, 20.0f), {1.0f, 1.0f, 1.0f, 1.0f});
        if (font) list.AddText(*font, "SETTINGS", label + glm::vec2(-60.0f, 30.0f), 40.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        list.AddRect({0.0f, 0.0f}, {1280.0f, 720.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
        list.AddRect({200.0f, 150.0f}, {1000.0f, 600.0f}, {0.10f, 0.13f, 0.19f, 0.97f});
        // Something on the box that changes: the layer is drawn again in parts.
        list.AddRect({900.0f + pageNumber, 200.0f}, {940.0f + pageNumber, 240.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    });
    auto pixel = [](const tl::Bitmap& img, glm::vec2 p) { return glm::ivec4(img.At(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y))); };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const tl::Bitmap img = RenderFrame();
        const glm::ivec4 over = pixel(img, label), off = pixel(img, beside);
        EXPECT_NEAR(off.r, 25, 2) << "the box's own colour";
        // 0.97 of the box and 0.03 of the label dimmed to 0.4: three levels brighter at most.
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(over[k] - off[k]), 4) << "channel " << k;
        if (font) {
            int brightest = 0;
            for (int x = 340; x < 460; ++x)
                for (int y = 430; y < 470; ++y) brightest = std::max(brightest, pixel(img, {static_cast<float>(x), static_cast<float>(y)}).r);
            EXPECT_LE(brightest, off.r + 4) << "the title under the box";
        }
        pageNumber += 10.0f;
    }
    tl::Renderer::Get().RemoveOverlay(id);
    EXPECT_FALSE(Logged("OpenGL error"));
}

// A view drawn at half the output's size is enlarged to fill it, with or without the blur,
// while the interface is drawn at full size: its edges fall on the output's own pixels.
TEST_F(GLPictureTest, ASmallerViewFillsTheOutputAndTheInterfaceStaysSharp) {
    auto* blur = camera->gameObject()->AddComponent<tl::MotionBlur>();
    blur->blurAmount = 0.5f;
    blur->_maxblurAmount = 0.5f;
    const int id = tl::Renderer::Get().AddOverlay(0, [](tl::DrawList2D& list) {
        list.AddRect({101.0f, 101.0f}, {200.0f, 200.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    });
    device->SetViewScale(0.5f);
    for (const bool blurred : {false, true}) {
        SCOPED_TRACE(blurred ? "with the blur" : "without the blur");
        blur->isBlurActivate = blurred;
        square->transform().SetPosition({3.0f, 0.0f, 0.0f});
        RenderFrame();
        const tl::Bitmap img = RenderFrame();
        ASSERT_EQ(img.width, tl::Screen::width());
        ASSERT_EQ(img.height, tl::Screen::height());
        EXPECT_EQ(Pixel(img, {3.0f, 0.0f}).r, 255);
        EXPECT_EQ(Pixel(img, {3.0f, 2.0f}).r, 0);
        EXPECT_EQ(Pixel(img, {-3.0f, 0.0f}).r, 0);
        EXPECT_EQ(img.At(101, img.height - 150).g, 255);
        EXPECT_EQ(img.At(100, img.height - 150).g, 0) << "the interface's edge is a full-size pixel's";
        EXPECT_EQ(img.At(101, img.height - 150).r, 0) << "nothing of the view shows through the panel";
    }
    device->SetViewScale(1.0f);
    tl::Renderer::Get().RemoveOverlay(id);
    EXPECT_FALSE(Logged("OpenGL error"));
}

// In the dark, a lamp lights what lies within its reach and nothing beyond it; a spot light
// only inside its cone.
TEST_F(GLPictureTest, LampsLightOnlyWithinTheirReach) {
    tl::RenderSettings& rs = tl::RenderSettings::Current();
    rs.ambientSkyColor = rs.ambientEquatorColor = rs.ambientGroundColor = glm::vec3(0.0f);
    square->transform().SetLocalScale({5.0f, 5.0f, 1.0f});
    square->GetComponent<tl::MeshRenderer>()->SetMaterial(tl::Material::Make("Wall", {1, 1, 1, 1}));
    EXPECT_EQ(Pixel(RenderFrame(), {0.0f, 0.0f}).r, 0);  // no light at all
    tl::GameObject* lamp = tl::GameObject::Create("Lamp");
    lamp->transform().SetPosition({-3.0f, 0.0f, -1.0f});
    auto* light = lamp->AddComponent<tl::Light>(tl::Light::Type::Point);
    light->range = 3.0f;
    light->color = {1.0f, 1.0f, 1.0f};
    light->intensity = 2.0f;
    tl::Bitmap img = RenderFrame();
    EXPECT_GT(Pixel(img, {-3.0f, 0.0f}).r, 150);
    EXPECT_EQ(Pixel(img, {3.0f, 0.0f}).r, 0);
    // Turned into a narrow spot aimed to the right: its cone misses the point in front of it.
    light->type = tl::Light::Type::Spot;
    light->spotAngle = 30.0f;
    light->range = 12.0f;
    lamp->transform().SetPosition({-3.0f, 0.0f, -2.0f});
    lamp->transform().LookAt({1.0f, 0.0f, 0.0f});
    img = RenderFrame();
    EXPECT_GT(Pixel(img, {1.0f, 0.0f}).r, 60);
    EXPECT_EQ(Pixel(img, {-3.0f, 0.0f}).r, 0);
    EXPECT_EQ(Pixel(img, {1.0f, 3.0f}).r, 0);
}

// The sky covers every pixel the scene leaves: behind it lies a loud background colour (the
// frame before is cleared to it), and not one pixel of it may show through in any direction,
// straight up and down (the dome's poles) and along its seam included.
TEST_F(GLPictureTest, TheSkyCoversEveryPixelTheSceneLeaves) {
    tl::RenderSettings::Current().skybox = tl::Material::MakeSky("Sky", {0.1f, 0.2f, 0.6f}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.3f, 0.1f});
    camera->orthographic = false;
    camera->fieldOfView = 60.0f;
    const glm::u8vec4 loud{255, 0, 255, 255};
    camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    const glm::vec3 directions[] = {{0, 0, 0}, {-90, 0, 0}, {90, 0, 0}, {0, 90, 0}, {-30, -90, 0}, {60, 180, 0}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (const glm::vec3& euler : directions) {
            SCOPED_TRACE(::testing::Message() << (ortho ? "orthographic " : "perspective ") << euler.x << ", " << euler.y);
            camera->transform()->SetEulerAngles(euler);
            camera->clearFlags = tl::Camera::ClearFlags::SolidColor;
            ASSERT_EQ(RenderFrame().At(2, 2), loud);
            camera->clearFlags = tl::Camera::ClearFlags::Skybox;
            const tl::Bitmap img = RenderFrame();
            int shown = 0;
            for (int y = 0; y < img.height; ++y) {
                for (int x = 0; x < img.width; ++x) shown += img.At(x, y) == loud ? 1 : 0;
            }
            EXPECT_EQ(shown, 0);
        }
    }
    EXPECT_FALSE(Logged("OpenGL error"));
}

TEST_F(GLPictureTest, TextAndImagesDrawOverTheSceneWithClipping) {
    tl::Font* font = tl::Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans is missing (the fonts-dejavu-core package)";
    const int id = tl::Renderer::Get().AddOverlay(0, [font](tl::DrawList2D& l) {
        l.AddRect({20, 600}, {220, 700}, {0, 0, 1, 1});
        l.AddText(*font, "TRACKLINE", {40, 40}, 64.0f, {1, 1, 0, 1});
        l.PushClipRect({1000, 0}, {1100, 720});
        l.AddRect({900, 300}, {1200, 400}, {0, 1, 0, 1});
        l.PopClipRect();
    });
    square->SetActive(false);
    const tl::Bitmap img = RenderFrame();
    tl::Renderer::Get().RemoveOverlay(id);
    KeepSnapshot(img, "Overlay");
    // The blue rectangle, 100 px from the top.
    EXPECT_EQ(img.At(120, 720 - 650), glm::u8vec4(0, 0, 255, 255));
    // The text: some yellow in its line, none above it.
    const glm::vec4 text = img.Average(40, 720 - 100, 350, 60);
    EXPECT_GT(text.r, 40.0f);
    EXPECT_NEAR(text.r, text.g, 2.0f);
    EXPECT_LT(text.b, 2.0f);
    EXPECT_EQ(img.Average(40, 720 - 200, 350, 60).r, 0.0f);
    // Clipped to 1000..1100.
    EXPECT_EQ(img.At(1050, 720 - 350).g, 255);
    EXPECT_EQ(img.At(950, 720 - 350).g, 0);
    EXPECT_EQ(img.At(1150, 720 - 350).g, 0);
}

}  // namespace
