/*
 * Runs the menu's components in a small test engine and reads their public fields after a set
 * number of frames. Each test builds its objects and wires their references by hand before the
 * first frame, because the components take their starting values from them. Frames last a sixtieth
 * of a second, so frame counts stand for times: 110 frames are a little under two seconds. The
 * scene to load, the camera mode and the scene list are shared by the whole process, so the tests
 * that change them put them back or reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "menus/LoadingPage.h"
#include "menus/MenuCameraRenderer.h"
#include "menus/MenuCameraSmoothFollow.h"
#include "menus/MenuPageCamera.h"
#include "menus/MenuTrainMovement.h"
#include "menus/loadRotater.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

// The showcase train's drive on free bodies (no rails), one frame at a time.
class MenuTrainMovementTest : public EngineTest {
protected:
    // Builds a train whose wheels are child bodies in list order; the first one decides the
    // measured speed. The constant 1000 is the value the drive eases towards.
    MenuTrainMovement* Train(int wheels, float maxSpeed) {
        tl::GameObject* root = tl::GameObject::Create("ShowcaseTrain");
        auto* drive = root->AddComponent<MenuTrainMovement>();
        drive->_iConstantForMoveVelocity = 1000;
        drive->currentMaxSpeed = maxSpeed;
        for (int i = 0; i < wheels; ++i) {
            auto* body = tl::GameObject::Create("Wheel" + std::to_string(i), root)->AddComponent<tl::Rigidbody>();
            // Without rails a falling wheel would gain speed, which the squared speed would count.
            body->useGravity = false;
            drive->_WheelRigidBodys.emplace_back(body);
        }
        return drive;
    }
};

TEST_F(MenuTrainMovementTest, SpeedIsTheFirstWheelsSquaredSpeedFifthedInWholeNumbers) {
    // The square is divided by 5 and the fraction dropped: 3 gives 9 / 5 = 1.8, counted as 1, and
    // 2 gives 0.8, counted as 0, while 5 and 10 come out even at 5 and 20.
    for (const auto& [speed, counted] : std::vector<std::pair<float, float>>{{3.0f, 1.0f}, {2.0f, 0.0f}, {5.0f, 5.0f}, {10.0f, 20.0f}}) {
        MenuTrainMovement* drive = Train(1, 100.0f);
        drive->_WheelRigidBodys[0]->SetVelocity(glm::vec3(0.0f, 0.0f, speed));
        // Called directly rather than through a frame, so the speed is read just as it was set.
        drive->UpdateWheelRigidBodies();
        drive->gameObject()->SetActive(false);  // the next case has the world to itself
        EXPECT_EQ(drive->m_fTrainSpeed, counted) << speed;
    }
}

TEST_F(MenuTrainMovementTest, NoTorqueAtItsTopSpeedOrWithATopSpeedOfNothing) {
    MenuTrainMovement* still = Train(2, 0.0f);
    MenuTrainMovement* atTop = Train(2, 1.0f);
    atTop->_WheelRigidBodys[0]->SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));  // counted as 1
    // Moves like the train before it, but its counted 1 is under the limit of 2. Torque thus needs
    // a speed strictly below the limit, and the first wheel's speed decides for both wheels.
    MenuTrainMovement* below = Train(2, 2.0f);
    below->_WheelRigidBodys[0]->SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
    Frames(1);
    for (MenuTrainMovement* d : {still, atTop})
        for (const auto& w : d->_WheelRigidBodys) EXPECT_EQ(w->pendingTorque(), glm::vec3(0.0f));
    EXPECT_GT(still->_fTrainMoveVelocity, 0.0f) << "the drive still eases up while the train coasts";
    for (const auto& w : below->_WheelRigidBodys) EXPECT_NE(w->pendingTorque(), glm::vec3(0.0f));
}

TEST_F(MenuTrainMovementTest, EachWheelStepsTheDriveSoTwoWheelsPickUpTwiceAsFast) {
    MenuTrainMovement* one = Train(1, 100.0f);
    MenuTrainMovement* two = Train(2, 100.0f);
    Frames(1);
    // After one frame of dt: one step of dt * 0.01 towards 1000, and two such steps.
    const float step = static_cast<float>(1.0 / 60.0) * MenuTrainMovement::kRampPerSecond;
    EXPECT_NEAR(one->_fTrainMoveVelocity, 1000.0f * step, 1e-3f);
    // A step is 1/60 * 0.01, about 0.000167, so one wheel reaches about 0.167. The second wheel's
    // step starts from there and covers the same share of what remains, giving about 0.333.
    EXPECT_NEAR(two->_fTrainMoveVelocity, 1000.0f * (1.0f - (1.0f - step) * (1.0f - step)), 1e-3f);
}

class LoadingPageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Kept before any test changes it, for TearDown to put back.
        saved = GlobalVariables::sSceneToBeLoaded;
        tl::SceneManager::ResetState();
        tl::SceneManager::Register("Target", [] { tl::GameObject::Create("TargetRoot"); });
        // This builder runs at every load of the scene, so page and bar point at the newest
        // objects after a reload.
        tl::SceneManager::Register("Loading", [this] {
            page = tl::GameObject::Create("Loading")->AddComponent<LoadingPage>();
            bar = tl::GameObject::Create("Bar")->AddComponent<tl::Image>();
            // Starts half full, so that a bar found at 0 shows the page has emptied it.
            bar->fillAmount = 0.5f;
            page->_ProgressBarSlider = bar;
        });
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Loading"));
    }
    void TearDown() override {
        // The registered builder captures this fixture, so it has to go before the fixture does.
        tl::SceneManager::ResetState();
        GlobalVariables::sSceneToBeLoaded = saved;
        EngineTest::TearDown();
    }
    std::string Active() const { return tl::SceneManager::GetActiveScene().name; }

    LoadingPage* page = nullptr;
    tl::Image* bar = nullptr;
    std::string saved;
};

TEST_F(LoadingPageTest, WaitsTwoSecondsThenLoadsTheNamedSceneWithTheBarEndingFull) {
    // SetUp has loaded the scene but no frame has run yet, so the name is there before the page's
    // first one.
    GlobalVariables::sSceneToBeLoaded = "Target";
    Frames(1);
    EXPECT_EQ(bar->fillAmount, 0.0f);
    Frames(110);  // under two seconds
    // 111 frames are 1.85 seconds; the load must not have been started yet.
    EXPECT_EQ(page->_async, nullptr);
    // The bar shows the progress the load had when the frame began, a tenth ahead, so it is
    // full as the load reports 0.9.
    int loadingFrames = 0;
    // Negative means no progress has been read yet, so the first frame with a running load only
    // records its value. A progress of 0.3 read after one frame then asks for a fill of 0.4 in the
    // next.
    float before = -1.0f;
    // The limit of 120 frames ends the loop if the load never finishes.
    for (int i = 0; i < 120 && Active() == "Loading"; ++i) {
        Frames(1);
        // The active scene is asked first: once the target has taken over, the page belongs to a
        // scene that is gone and must not be read.
        if (Active() != "Loading" || !page->_async) continue;
        if (before >= 0.0f) {
            ++loadingFrames;
            EXPECT_FLOAT_EQ(bar->fillAmount, before + 0.1f);
        }
        before = page->_async->progress;
    }
    // Makes sure the comparison in the loop took place at least once.
    EXPECT_GT(loadingFrames, 0);
    EXPECT_EQ(Active(), "Target");
    EXPECT_FLOAT_EQ(LoadingPage::FillFor(0.9f), 1.0f);
}

TEST_F(LoadingPageTest, NothingNamedOrAnUnknownSceneStaysWithAnEmptyBar) {
    for (const std::string target : {"", "NoSuchScene"}) {
        SCOPED_TRACE(target);
        GlobalVariables::sSceneToBeLoaded = target;
        // Loaded anew for each name, so the page starts over and the bar is half full again.
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Loading"));
        // Over three seconds, well past the wait after which a load would have begun.
        Frames(200);
        EXPECT_EQ(Active(), "Loading");
        EXPECT_EQ(bar->fillAmount, 0.0f);
    }
    EXPECT_TRUE(Logged("no scene named \"NoSuchScene\""));
}

class LoadRotaterTest : public EngineTest {};

TEST_F(LoadRotaterTest, LoadingTextGrowsADotEveryHalfSecondAndStartsOverBeforeElevenCharacters) {
    auto* rotater = tl::GameObject::Create("Indicator")->AddComponent<loadRotater>();
    auto* text = tl::GameObject::Create("LoadingText")->AddComponent<tl::Text>();
    rotater->loadingTxt = text;
    std::vector<std::string> seen;
    // Four seconds. The changes from 1 s to 3.5 s make six texts after the first, which gives the
    // seven expected.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Frames(1);
        // Keeps a text only when it differs from the last one, which turns the frames into a list
        // of changes.
        if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
        // "Loading..." has ten characters; a fourth dot would make eleven, so the text goes back
        // to one dot.
        EXPECT_LE(text->text.size(), 10u);
    }
    // Shown from the start, then a dot at 1 s and every half second after.
    const std::vector<std::string> expected{"Loading.", "Loading..", "Loading...", "Loading.", "Loading..", "Loading...",
                                            "Loading."};
    EXPECT_EQ(seen, expected);
}

class MenuCameraTest : public EngineTest {};

TEST_F(MenuCameraTest, MenuCameraFliesToItsAnchorThenRidesItAndSwitchesOnTheFollowCamera) {
    tl::GameObject* anchor = tl::GameObject::Create("MenuAnchor");
    anchor->transform().SetPosition(glm::vec3(10.0f, 5.0f, 20.0f));
    tl::GameObject* settings = tl::GameObject::Create("SettingsAnchor");
    settings->transform().SetPosition(glm::vec3(-4.0f, 2.0f, 0.0f));
    tl::GameObject* follower = tl::GameObject::Create("Follower");
    auto* next = follower->AddComponent<MenuCameraRenderer>();
    // Switched off here, so that finding it enabled later shows the menu camera did it.
    next->SetEnabled(false);

    tl::GameObject* g = tl::GameObject::Create("Main Camera");
    auto* camera = g->AddComponent<tl::Camera>();
    camera->farClipPlane = 900.0f;
    auto* menu = g->AddComponent<MenuPageCamera>();
    menu->_MenuposTransform = anchor;
    menu->_SettingsTransform = settings;
    menu->_scr = tl::Ref<tl::Component>(next);
    Frames(1);
    EXPECT_EQ(camera->layerCullDistances[9], 200.0f);
    // A layer without a distance of its own gets the camera's far plane.
    EXPECT_EQ(camera->layerCullDistances[12], 900.0f);
    EXPECT_FLOAT_EQ(menu->timer, 3.5f);

    // With the first frame this makes 191 frames, about 3.2 seconds, short of the 3.5 on the
    // timer. The next 30 bring it to about 3.7.
    Frames(3 * 60 + 10);  // the flight is over; the ride has not started
    EXPECT_NEAR(glm::length(g->transform().position() - anchor->transform().position()), 0.0f, 1e-3f);
    EXPECT_FALSE(menu->isStartMovement);
    EXPECT_FALSE(next->enabled());
    Frames(30);
    EXPECT_TRUE(menu->isStartMovement);
    EXPECT_TRUE(next->enabled());
    EXPECT_TRUE(Logged("setToMenuPage"));

    // Moved after the flight: the exact match one frame later shows that the camera takes the
    // anchor's position outright instead of easing towards it.
    anchor->transform().SetPosition(glm::vec3(11.0f, 5.0f, 30.0f));
    Frames(1);
    EXPECT_EQ(g->transform().position(), anchor->transform().position()) << "it rides the anchor";
    // Only the target changes at once; the camera moves there in the next frame.
    menu->ChangeCamera(1);
    Frames(1);
    EXPECT_EQ(g->transform().position(), settings->transform().position());
    menu->ChangeCamera(7);
    EXPECT_EQ(menu->_posTransform.get(), settings) << "other IDs change nothing";
    menu->ChangeCamera(0);
    EXPECT_EQ(menu->_posTransform.get(), anchor);
}

TEST_F(MenuCameraTest, MenuRenderDistancesReachFurtherForTheFarLayers) {
    auto* camera = tl::GameObject::Create("Camera")->AddComponent<tl::Camera>();
    camera->farClipPlane = 1200.0f;
    camera->gameObject()->AddComponent<MenuCameraRenderer>();
    Frames(1);
    // The first four layers have distances of their own; the last three stand for the rest, which
    // reach to the far plane of 1200.
    const std::vector<std::pair<int, float>> expected{{9, 150.0f}, {11, 250.0f}, {21, 500.0f}, {31, 752.0f},
                                                      {0, 1200.0f}, {8, 1200.0f}, {10, 1200.0f}};
    for (const auto& [layer, distance] : expected)
        EXPECT_EQ(camera->layerCullDistances[static_cast<std::size_t>(layer)], distance) << layer;
}

TEST_F(MenuCameraTest, MenuFollowCameraStartsInTheDriverViewOnTheScenesAnchorAndKeepsWithIt) {
    // The first frame overwrites this global mode, so it is kept and put back at the end for the
    // tests that follow.
    const e_CAMERA_MODE savedMode = GlobalVariables::mCameraMode;
    tl::GameObject* anchor = tl::GameObject::Create("ShowcaseView");
    anchor->transform().SetPosition(glm::vec3(5.0f, 3.0f, 40.0f));
    tl::GameObject* g = tl::GameObject::Create("Rig");
    auto* camera = g->AddComponent<tl::Camera>();
    camera->farClipPlane = 800.0f;
    auto* follow = g->AddComponent<MenuCameraSmoothFollow>();
    follow->_tDriverView = anchor;
    // The list and the timer are filled so that the first frame has something to clear.
    follow->_arrInitialViewList.emplace_back(anchor);
    follow->mf_TimerForCameraChange = 0.7f;
    // These three are the component's own defaults, read before a frame can change them.
    EXPECT_EQ(follow->totalInitalViews, 3);
    EXPECT_FLOAT_EQ(follow->mf_FreeHandResponse, 0.1f);
    EXPECT_FLOAT_EQ(follow->limitOnDirection, 20.0f);
    Frames(1);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
    EXPECT_TRUE(follow->_arrInitialViewList.empty()) << "no opening tour in a menu";
    EXPECT_EQ(follow->mf_TimerForCameraChange, 0.0f);
    EXPECT_EQ(follow->target.get(), anchor);
    EXPECT_EQ(camera->layerCullDistances[10], 200.0f);
    EXPECT_EQ(camera->layerCullDistances[12], 800.0f);
    EXPECT_GT(follow->WTouchArea, follow->XTouch);

    // The driver view sits a metre behind the anchor, looking the way it looks.
    anchor->transform().SetPosition(glm::vec3(5.0f, 3.0f, 90.0f));
    // Ten frames are about 0.17 seconds, enough to pass the first tenth of a second.
    Frames(10);
    // The anchor is not turned and looks along +z, so a metre behind z = 90 is z = 89. The camera
    // must have covered the whole jump from 40 by then.
    EXPECT_NEAR(glm::length(g->transform().position() - glm::vec3(5.0f, 3.0f, 89.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(follow->_tDriverView.get(), anchor) << "the anchor it follows once the first tenth of a second is over";
    GlobalVariables::mCameraMode = savedMode;
}

}  // namespace
