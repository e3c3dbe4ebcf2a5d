/*
 * Runs the viewer camera through injected touches, keys and mode changes and checks the angles,
 * zoom and position that come out. The fixture's first frame lets the control take its limits,
 * target and field of view, so each test begins with a camera already in orbit. A drag feeds
 * xOffset and a pinch feeds diffInMag, and both go on acting after the fingers lift while they
 * shrink frame by frame. In a fixed mode the camera sits on its viewpoint instead and touches are
 * ignored.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "camera/CameraTouchMovementControl.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Euler angles come back between 0 and 360, so a camera looking 5 degrees up reads 355, and 355 -
// 360 = -5 can be compared with the limits.
float SignedPitch(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// A viewer camera orbiting a centre that is also its look-at point, on a 1280 x 720 screen
// (touch band 320..960).
class TouchCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Input::Reset();
        tl::Screen::SetSize(1280, 720);
        centre = tl::GameObject::Create("FreeHandPos");
        centre->transform().SetPosition({0.0f, 1.0f, 0.0f});
        driver = tl::GameObject::Create("DriverView");
        driver->transform().SetPosition({0.0f, 2.5f, 8.0f});
        driver->transform().SetEulerAngles({5.0f, 0.0f, 0.0f});
        station = tl::GameObject::Create("StationView");
        station->transform().SetPosition({12.0f, 3.0f, -4.0f});
        station->transform().SetEulerAngles({10.0f, 270.0f, 0.0f});
        tl::GameObject* cam = tl::GameObject::Create("ViewerCamera");
        cam->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera = cam->AddComponent<tl::Camera>();
        // Set before the first frame, because the control takes over the camera's field of view
        // there and the zoom tests count from 50.
        camera->fieldOfView = 50.0f;
        control = cam->AddComponent<CameraTouchMovementControl>();
        control->_tFreeHandPos = centre;
        control->_tDriverView = centre;  // orbit and look at the same point unless a test says otherwise
        control->_tStationView = station;
        // Has to come last: the control's references and the screen size must be in place when its
        // first tick reads them.
        Frames(1);
    }
    void TearDown() override {
        tl::Input::Reset();
        tl::Screen::Reset();
        EngineTest::TearDown();
    }
    // One call is one frame, so the decay of a single frame is already in the values read after
    // it.
    void Touch(int id, tl::TouchPhase phase, glm::vec2 at) {
        tl::Input::InjectTouch(id, phase, at);
        Frames(1);
    }
    float Pitch() const { return SignedPitch(camera->transform()->eulerAngles().x); }
    float Yaw() const { return camera->transform()->eulerAngles().y; }

    tl::GameObject* centre = nullptr;
    tl::GameObject* driver = nullptr;
    tl::GameObject* station = nullptr;
    tl::Camera* camera = nullptr;
    CameraTouchMovementControl* control = nullptr;
};

TEST_F(TouchCameraTest, FirstTickTakesTheCameraAndTheScreen) {
    EXPECT_EQ(CameraTouchMovementControl::Instance, control);
    EXPECT_FLOAT_EQ(control->touchLeftLimit, 320.0f);
    EXPECT_FLOAT_EQ(control->touchRightLimit, 960.0f);
    EXPECT_FLOAT_EQ(control->fieldOfView, 50.0f);
    EXPECT_EQ(control->target, tl::Ref<tl::GameObject>(centre));
    // Orbiting at the set distance, looking at the centre.
    EXPECT_NEAR(glm::distance(camera->transform()->position(), centre->transform().position()), 10.0f, 1e-3f);
}

TEST_F(TouchCameraTest, OddScreenWidthsUseTheWholeQuarter) {
    tl::Screen::SetSize(1283, 720);
    // The band is worked out in Start, so it is called again to pick up the new width.
    control->Start();
    EXPECT_FLOAT_EQ(control->touchLeftLimit, 320.0f);   // 1283 / 4 = 320
    EXPECT_FLOAT_EQ(control->touchRightLimit, 963.0f);  // 1283 - 320
}

// However far the finger travels, up or down, the pitch stays within its limits, every frame.
TEST_F(TouchCameraTest, PitchStaysWithinItsLimits) {
    struct Case {
        const char* what;
        float from;
        float step;  // pointer movement per frame, pixels (up is positive)
        float limit;
    };
    // 24 frames of 25 px: 2.25 degrees a frame, far more than the 20 or 50 degrees to either limit.
    const Case cases[] = {{"finger pushed up lowers the view to the lower limit", 60.0f, 25.0f, 10.0f},
                          {"finger pulled down raises the view to the upper limit", 660.0f, -25.0f, 80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ends at a limit, so the pitch is put back to 30: 20 degrees above the
        // lower limit and 50 below the upper one.
        camera->transform()->SetEulerAngles({30.0f, 0.0f, 0.0f});
        glm::vec2 p(640.0f, c.from);
        Touch(0, tl::TouchPhase::Began, p);
        for (int i = 0; i < 24; ++i) {
            p.y += c.step;
            Touch(0, tl::TouchPhase::Moved, p);
            // The control's own angle and the camera's real pitch are both checked. The pitch is
            // read back from the rotation, so it gets the wider tolerance.
            EXPECT_GE(control->eulerAngle.x, 10.0f - 1e-3f);
            EXPECT_LE(control->eulerAngle.x, 80.0f + 1e-3f);
            EXPECT_GE(Pitch(), 10.0f - 0.01f);
            EXPECT_LE(Pitch(), 80.0f + 0.01f);
        }
        EXPECT_NEAR(Pitch(), c.limit, 0.01f);
        Touch(0, tl::TouchPhase::Ended, p);
        // Lets the inertia of this drag die down, or it would push the next case away from its
        // starting pitch.
        Frames(30);
    }
}

TEST_F(TouchCameraTest, ACameraLookingSlightlyUpIsNotFlungToTheUpperLimit) {
    control->_tDriverView = driver;  // a look-at point above the orbit: the camera may end up looking up
    // This pitch reads back as 355. Clamped as it stands, it would land on the upper limit of 80,
    // so it has to be taken as -5 first. The lower limit of -20 set next makes -5 a permitted
    // angle.
    camera->transform()->SetEulerAngles({-5.0f, 0.0f, 0.0f});
    control->yMinLimit = -20.0f;
    Frames(1);
    EXPECT_LT(control->eulerAngle.x, 30.0f);
}

TEST_F(TouchCameraTest, HorizontalDragTurnsTheViewWithInertia) {
    const float before = Yaw();
    Touch(0, tl::TouchPhase::Began, {500.0f, 300.0f});
    Touch(0, tl::TouchPhase::Moved, {560.0f, 300.0f});
    // 60 px x 0.1 response, then 5 % inertia in the same frame.
    EXPECT_NEAR(control->xOffset, 6.0f * 0.95f, 1e-4f);
    // The lift frame takes another 5 %, from 5.7 to 5.415, and the frame after it leaves about
    // 5.14.
    Touch(0, tl::TouchPhase::Ended, {560.0f, 300.0f});
    const float afterLift = control->xOffset;
    Frames(1);
    EXPECT_NEAR(control->xOffset, afterLift * 0.95f, 1e-4f);  // keeps turning, slowing down
    // Adding 360 before the remainder keeps the difference positive when the yaw passes 360. The
    // 60 pixels alone are worth 6 degrees at most, so more than that includes the drift.
    EXPECT_GT(std::fmod(Yaw() - before + 360.0f, 360.0f), 6.0f);
}

TEST_F(TouchCameraTest, DragStartingInTheOuterQuarterIsIgnored) {
    const float yaw = Yaw(), pitch = Pitch();
    glm::vec2 p(100.0f, 300.0f);  // left of 320
    Touch(0, tl::TouchPhase::Began, p);
    // The finger is inside the band from the fourth step, at x = 340, and ends at 700. Where it
    // went down still rules the whole drag out.
    for (int i = 0; i < 10; ++i) {
        p += glm::vec2(60.0f, 20.0f);  // slides well inside the band
        Touch(0, tl::TouchPhase::Moved, p);
    }
    EXPECT_FALSE(control->isSingleTouchEnabled);
    EXPECT_FLOAT_EQ(control->xOffset, 0.0f);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
    EXPECT_NEAR(Pitch(), pitch, 1e-3f);
}

TEST_F(TouchCameraTest, DragSlidingIntoTheOuterQuarterStops) {
    glm::vec2 p(800.0f, 300.0f);
    Touch(0, tl::TouchPhase::Began, p);
    p.x += 50.0f;
    Touch(0, tl::TouchPhase::Moved, p);
    EXPECT_TRUE(control->isSingleTouchEnabled);
    p.x = 1100.0f;  // past 960
    Touch(0, tl::TouchPhase::Moved, p);
    EXPECT_FALSE(control->isSingleTouchEnabled);
    // From here on only the 5 % decay may change the offset. If the drag started again, the jump
    // from 1100 back to 900 would add 200 pixels, worth 20 degrees, against the turn.
    const float decaying = control->xOffset;
    // Coming back into the band without lifting does not restart the drag.
    p.x = 900.0f;
    Touch(0, tl::TouchPhase::Moved, p);
    EXPECT_FALSE(control->isSingleTouchEnabled);
    EXPECT_NEAR(control->xOffset, decaying * 0.95f, 1e-4f);
}

class TouchPinchTest : public TouchCameraTest {
protected:
    // Both fingers are injected before the one frame, so the control sees them move together. They
    // stay centred on x = 640: the widest spread used, 620, puts them at 330 and 950, just inside
    // the band from 320 to 960.
    void Pinch(tl::TouchPhase phase, float spread) {
        tl::Input::InjectTouch(0, phase, {640.0f - spread * 0.5f, 360.0f});
        tl::Input::InjectTouch(1, phase, {640.0f + spread * 0.5f, 360.0f});
        Frames(1);
    }
};

// However far the fingers travel, the field of view stays within its limits.
TEST_F(TouchPinchTest, FieldOfViewStaysWithinItsLimits) {
    struct Case {
        const char* what;
        float from, step, limit;
    };
    // Twenty steps of 30 pixels make 600, worth 60 degrees at 0.1 a pixel, or 54 less the tenth
    // lost. That is more than the 25 degrees from 50 to the narrow limit and the 50 from there to
    // the wide one, where the second case begins.
    const Case cases[] = {{"fingers spreading zoom in to the narrow limit", 20.0f, 30.0f, 25.0f},
                          {"fingers closing zoom out to the wide limit", 620.0f, -30.0f, 75.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float spread = c.from;
        Pinch(tl::TouchPhase::Began, spread);
        EXPECT_TRUE(control->isMultiTouchEnabled);
        for (int i = 0; i < 20; ++i) {
            spread += c.step;
            Pinch(tl::TouchPhase::Moved, spread);
            EXPECT_GE(camera->fieldOfView, 25.0f);
            EXPECT_LE(camera->fieldOfView, 75.0f);
        }
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.limit);
        Pinch(tl::TouchPhase::Ended, spread);
        // After 60 frames less than 0.2 % of the zoom impulse is left, so it cannot disturb the
        // next case.
        Frames(60);
    }
}

// The zoom drifts on briefly after the fingers lift, losing 10 % of its speed a frame.
TEST_F(TouchPinchTest, ZoomDriftsAfterTheFingersLift) {
    Pinch(tl::TouchPhase::Began, 200.0f);
    Pinch(tl::TouchPhase::Moved, 220.0f);
    // 20 px wider: an impulse of -20 x 0.1, then 10 % inertia in the same frame.
    EXPECT_NEAR(control->diffInMag, -1.8f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 48.2f, 1e-3f);
    Pinch(tl::TouchPhase::Ended, 240.0f);
    Frames(1);
    EXPECT_FALSE(control->isMultiTouchEnabled);
    float fov = camera->fieldOfView, impulse = control->diffInMag;
    // In each frame the impulse loses its tenth first and is then added to the field of view,
    // which is why the new impulse, not the old one, explains the change. It is negative, so the
    // view keeps narrowing.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_NEAR(control->diffInMag, impulse * 0.9f, 1e-5f);
        EXPECT_NEAR(camera->fieldOfView, fov + control->diffInMag, 1e-3f);
        EXPECT_LT(camera->fieldOfView, fov);
        fov = camera->fieldOfView;
        impulse = control->diffInMag;
    }
}

TEST_F(TouchPinchTest, PinchWithAFingerOutsideTheBandDoesNothing) {
    // This finger is left of 320. The other one moves 200 pixels well inside the band, so a pinch
    // that asked for only one finger in the band would change the zoom.
    Touch(0, tl::TouchPhase::Began, {100.0f, 360.0f});
    tl::Input::InjectTouch(1, tl::TouchPhase::Began, {700.0f, 360.0f});
    Frames(1);
    EXPECT_FALSE(control->isMultiTouchEnabled);
    tl::Input::InjectTouch(1, tl::TouchPhase::Moved, {900.0f, 360.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(TouchPinchTest, OneFingerLiftingFromAPinchIsSafe) {
    Touch(0, tl::TouchPhase::Began, {500.0f, 360.0f});
    tl::Input::InjectTouch(1, tl::TouchPhase::Began, {700.0f, 360.0f});
    Frames(1);
    ASSERT_TRUE(control->isMultiTouchEnabled);
    // Finger 0 stays down, so from now on there is no second touch to read. A logged message
    // naming GetTouch would show that the control still asked for it.
    tl::Input::InjectTouch(1, tl::TouchPhase::Ended, {700.0f, 360.0f});
    Frames(3);
    EXPECT_FALSE(Logged("GetTouch"));
    EXPECT_GE(camera->fieldOfView, 25.0f);
}

// Switching to a fixed mode snaps the camera onto the viewpoint the same frame and holds the
// field of view at 60.
TEST_F(TouchCameraTest, FixedModesSnapAndHoldSixtyDegrees) {
    const std::pair<CAMERA_MODE, tl::GameObject*> cases[] = {{CAMERA_MODE::StationView, station}, {CAMERA_MODE::DriverView, driver}};
    // The fixture uses the orbit centre for this viewpoint; the driver mode needs a place of its
    // own to snap to.
    control->_tDriverView = driver;
    for (const auto& [mode, viewpoint] : cases) {
        SCOPED_TRACE(tl::EnumToString(mode));
        // The mode is written first because the button handler acts on the current value.
        control->eCAMERAMODE = mode;
        control->OnChangeCameraButtonClick();
        Frames(1);
        EXPECT_NEAR(glm::distance(camera->transform()->position(), viewpoint->transform().position()), 0.0f, 1e-4f);
        const glm::quat a = camera->transform()->rotation(), b = viewpoint->transform().rotation();
        // A quaternion and its negative stand for the same rotation, so the dot product may be 1
        // or -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
        // Touches do nothing in a fixed mode.
        Touch(0, tl::TouchPhase::Began, {600.0f, 300.0f});
        Touch(0, tl::TouchPhase::Moved, {700.0f, 400.0f});
        Touch(0, tl::TouchPhase::Ended, {700.0f, 400.0f});
        EXPECT_NEAR(glm::distance(camera->transform()->position(), viewpoint->transform().position()), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    }
    // Back in free hand the zoom stays at 60 rather than returning to the 50 it had before. Both
    // checks run without a frame, so the handler itself must have restored the target.
    control->eCAMERAMODE = CAMERA_MODE::FreeHand;
    control->OnChangeCameraButtonClick();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_EQ(control->target, tl::Ref<tl::GameObject>(centre));
}

TEST_F(TouchCameraTest, KeysMoveTheOrbitCentre) {
    tl::Input::InjectKey(tl::KeyCode::W, true);
    // The centre moves 0.1 along z each frame: ten frames bring it from 0 to 1.
    Frames(10);
    EXPECT_NEAR(centre->transform().position().z, 1.0f, 1e-3f);
    tl::Input::InjectKey(tl::KeyCode::S, true);  // W still held: W wins
    Frames(1);
    EXPECT_NEAR(centre->transform().position().z, 1.1f, 1e-3f);
    tl::Input::InjectKey(tl::KeyCode::W, false);
    // S is still held, so letting go of W alone reverses the movement: 1.1 - 5 x 0.1 = 0.6.
    Frames(5);
    EXPECT_NEAR(centre->transform().position().z, 0.6f, 1e-3f);
}

TEST_F(TouchCameraTest, MissingViewpointsLeaveTheCameraWhereItIs) {
    control->_tFreeHandPos = nullptr;
    control->_tDriverView = nullptr;
    // The first tick stored the orbit centre in target, so clearing the viewpoints alone would
    // leave the camera something to orbit.
    control->target = nullptr;
    const glm::vec3 at = camera->transform()->position();
    Frames(3);
    EXPECT_EQ(camera->transform()->position(), at);
    control->eCAMERAMODE = CAMERA_MODE::StationView;
    control->_tStationView = nullptr;
    control->OnChangeCameraButtonClick();
    // The change to a fixed mode still sets the field of view to 60, though there is no viewpoint
    // to snap to.
    Frames(1);
    EXPECT_EQ(camera->transform()->position(), at);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

}  // namespace
