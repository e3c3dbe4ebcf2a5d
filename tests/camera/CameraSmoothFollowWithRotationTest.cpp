/*
 * Drives the follow camera frame by frame with injected touches, then reads back its position, its
 * offsets and the shared game state. Build makes the scene, Enter gets past the opening and
 * switches the view, and Touch feeds one finger event and runs one frame, so a drag of n steps
 * lasts n frames. Enter and Touch need the camera that Build makes, so Build comes first. The view
 * is chosen through the static GlobalVariables::mCameraMode, which outlives a test, so the fixture
 * saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"
#include "train/TrainMovementScript.h"

namespace {

using tl::TouchPhase;

// A follow camera over a stand-in train: the train's anchors sit on a "Train" object heading
// along +Z, the opening viewpoints (as many as a test asks for) stand along the line.
class FollowCameraTest : public EngineTest {
protected:
    // The touch borders and drag distances expected below belong to a 1280 by 720 screen, so the
    // size is fixed here. Input is cleared so that a finger left down by another test cannot count
    // as a drag.
    void SetUp() override {
        EngineTest::SetUp();
        tl::Input::Reset();
        tl::Screen::SetSize(1280, 720);
        savedState = GlobalVariables::mGameState;
        savedMode = GlobalVariables::mCameraMode;
    }
    void TearDown() override {
        tl::Input::Reset();
        tl::Screen::Reset();
        GlobalVariables::mGameState = savedState;
        GlobalVariables::mCameraMode = savedMode;
        EngineTest::TearDown();
    }

    // Creates everything inside one batch that lasts until the function returns. The train's
    // script is disabled so that the train stays put and positions can be worked out from the
    // anchors at (0, 3, 5). gpm stays null unless withController is true, so a test that uses it
    // must ask for it.
    void Build(int views, bool withController = false) {
        tl::Engine::Batch batch;
        train = tl::GameObject::Create("Train");
        train->AddComponent<TrainMovementScript>()->SetEnabled(false);
        for (const char* name : {"DriverView", "FreeHandDriverView", "FreeDoorView", "TrainFullView", "TrainFrontView"}) {
            tl::GameObject* a = tl::GameObject::Create(name, train);
            a->transform().SetLocalPosition(glm::vec3(0.0f, 3.0f, 5.0f));
        }
        for (int i = 1; i <= views; ++i) {
            tl::GameObject* p = tl::GameObject::Create("Pos" + std::to_string(i));
            p->transform().SetPosition(glm::vec3(static_cast<float>(10 * i), 5.0f, 0.0f));
        }
        if (withController) {
            gpm = tl::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
            gpm->SetEnabled(false);
            GamePlayManager::SetInstance(gpm);
        }
        tl::GameObject* g = tl::GameObject::Create("Main Camera");
        g->AddComponent<tl::Camera>();
        cam = g->AddComponent<CameraSmoothFollowWithRotation>();
        CameraSmoothFollowWithRotation::SetInstance(cam);
    }

    // Past the opening, in the given view.
    void Enter(e_CAMERA_MODE mode) {
        // The opening sets the camera mode itself, so it gets its frames before the wanted mode is
        // written. The mode then has to be set before SetTargetForCameraToFollow, which takes no
        // argument and goes by the mode.
        Frames(10);
        GlobalVariables::mCameraMode = mode;
        cam->SetTargetForCameraToFollow();
        Frames(1);
    }

    void Touch(TouchPhase phase, glm::vec2 at) {
        tl::Input::InjectTouch(0, phase, at);
        Frames(1);
    }
    glm::vec2 Middle() const { return {640.0f, 360.0f}; }

    tl::GameObject* train = nullptr;
    GamePlayManager* gpm = nullptr;
    CameraSmoothFollowWithRotation* cam = nullptr;
    eGAME_STATE savedState{};
    e_CAMERA_MODE savedMode{};
};

TEST_F(FollowCameraTest, OpeningShowsEachViewpointForItsTimeAndTheLastHalfAsLongAgain) {
    struct Case {
        int views;
        double seconds;
    };
    // Each viewpoint gets one second and the last half a second more: three take 1 + 1 + 1.5 = 3.5
    // s, or 210 frames at 60 a second.
    for (const Case c : {Case{1, 1.5}, Case{2, 2.5}, Case{3, 3.5}}) {
        // Without a fresh scene the Pos objects of the case before would still be there. The
        // fixture's pointers to the old train and camera are stale from here until Build sets them
        // again.
        tl::Engine::Get().Reset();
        Build(c.views);
        Frames(1);
        EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
        // The camera stands exactly at the first viewpoint.
        EXPECT_NEAR(glm::distance(cam->transform()->position(), tl::GameObject::Find("Pos1")->transform().position()), 0.0f, 1e-4f);
        int frames = 1;
        // The case before left the mode at FreeDoorView, so the loop relies on the mode being back
        // at the opening view after the first frame. The bound of 1000 frames turns an opening
        // that does not end into a failed check instead of a hang.
        while (GlobalVariables::mCameraMode != e_CAMERA_MODE::FreeDoorView && frames < 1000) {
            Frames(1);
            ++frames;
        }
        // Frame times add up with rounding, so each viewpoint may take a frame more.
        EXPECT_NEAR(frames / 60.0, c.seconds, (c.views + 1) / 60.0) << c.views << " viewpoints";
    }
}

TEST_F(FollowCameraTest, OpeningWaitsForTheTrain) {
    Build(3);
    // The anchors are children of the train and go with it. The timer is read after one frame and
    // must stand still for the next 300, which are five seconds, while an opening of three
    // viewpoints takes only 3.5.
    tl::Engine::Get().Destroy(train);
    Frames(1);
    const float timer = cam->mf_TimerForCameraChange;
    Frames(300);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    EXPECT_FLOAT_EQ(cam->mf_TimerForCameraChange, timer);
}

TEST_F(FollowCameraTest, TouchRectangleLeavesTheScreenEdgesToTheControls) {
    Build(0);
    Frames(1);
    EXPECT_FLOAT_EQ(cam->XTouch, 160.0f);
    EXPECT_FLOAT_EQ(cam->YTouch, 144.0f);
    // WTouchArea and HTouchArea hold the right and top edges, not a width and a height: the right
    // edge is 1280 - 412.9 = 867.1. That is why x = 1000 is outside below, though it is less than
    // 160 + 867.1.
    EXPECT_FLOAT_EQ(cam->WTouchArea, 1280.0f - 1280.0f / 3.1f);
    EXPECT_FLOAT_EQ(cam->HTouchArea, 600.0f);
    EXPECT_TRUE(cam->InTouchArea(Middle()));
    // Strictly inside: the border itself belongs to the controls.
    EXPECT_FALSE(cam->InTouchArea({160.0f, 360.0f}));
    // This point lies exactly on the top edge, and the next one is past the right edge.
    EXPECT_FALSE(cam->InTouchArea({640.0f, 600.0f}));
    EXPECT_FALSE(cam->InTouchArea({1000.0f, 360.0f}));
    // Small scenery only near the camera.
    const tl::Camera* c = cam->GetComponent<tl::Camera>();
    // These four layers get the short distance, while layer 0 still reaches to the far clip plane.
    for (int layer : {8, 9, 10, 11}) EXPECT_FLOAT_EQ(c->layerCullDistances[static_cast<std::size_t>(layer)], 200.0f);
    EXPECT_FLOAT_EQ(c->layerCullDistances[0], c->farClipPlane);
}

TEST_F(FollowCameraTest, OrbitHeightStaysWithinItsLimitsHoweverFarTheFingerGoes) {
    Build(0);
    Enter(e_CAMERA_MODE::FreeHandView);
    EXPECT_FLOAT_EQ(cam->height, 3.5f);
    // Far up, then far down, then far up again, in big steps.
    Touch(TouchPhase::Began, Middle());
    // Each sweep is 40 steps of 9 pixels, so y runs from 360 to 0, back to 360 and to 0 again,
    // crossing the rectangle's bottom edge at 144 on the way. The extremes are sampled every
    // frame, so a brief overshoot would show as well.
    float y = 360.0f;
    float lowest = 100.0f, highest = -100.0f;
    for (int dir : {-1, 1, -1}) {
        for (int i = 0; i < 40; ++i) {
            y += static_cast<float>(dir) * 9.0f;
            Touch(TouchPhase::Moved, {640.0f, y});
            lowest = std::min(lowest, cam->height);
            highest = std::max(highest, cam->height);
        }
    }
    Touch(TouchPhase::Ended, {640.0f, y});
    // Inertia can go on moving the height after the finger lifts, so the limits must hold here
    // too.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lowest = std::min(lowest, cam->height);
        highest = std::max(highest, cam->height);
    }
    EXPECT_FLOAT_EQ(lowest, CameraSmoothFollowWithRotation::kMinHeight);
    EXPECT_FLOAT_EQ(highest, CameraSmoothFollowWithRotation::kMaxHeight);
}

TEST_F(FollowCameraTest, OrbitKeepsTurningAfterTheFingerLiftsLosingATenthEachFrame) {
    Build(0);
    Enter(e_CAMERA_MODE::FreeHandView);
    const float start = cam->rotationOffSet.y;
    Touch(TouchPhase::Began, Middle());
    Touch(TouchPhase::Moved, Middle() + glm::vec2(50.0f, 0.0f));
    // 50 pixels at 0.1 a pixel, less this frame's tenth.
    EXPECT_NEAR(cam->rotationOffSet.y, start - 4.5f, 1e-3f);
    // Lifting at the same spot adds no movement, so what turns the camera from here on is inertia
    // alone.
    Touch(TouchPhase::Ended, Middle() + glm::vec2(50.0f, 0.0f));
    const float a = cam->rotationOffSet.y;
    Frames(1);
    const float b = cam->rotationOffSet.y;
    Frames(1);
    const float c = cam->rotationOffSet.y;
    EXPECT_LT(b, a);
    // The two differences are the turns of successive frames. After 4.5 degrees in the drag frame
    // and 4.05 in the lift frame they come to about 3.65 and 3.28, a ratio of 0.9.
    EXPECT_NEAR((c - b) / (b - a), 0.9f, 1e-3f);
    // After 200 frames the turn per frame has shrunk by 0.9 to the power of 200, less than a
    // billionth, so the yaw must have come to rest.
    Frames(200);
    const float settled = cam->rotationOffSet.y;
    Frames(10);
    EXPECT_NEAR(cam->rotationOffSet.y, settled, 1e-3f);
}

TEST_F(FollowCameraTest, ADragStartingOutsideTheTouchRectangleDoesNotOrbit) {
    Build(0);
    Enter(e_CAMERA_MODE::FreeDoorView);
    const float yaw = cam->rotationOffSet.y, height = cam->height;
    // Down on the brake's corner, then across the middle of the screen.
    Touch(TouchPhase::Began, {100.0f, 100.0f});
    // From the fifth step, (200, 150), the finger is inside the rectangle, yet the drag must stay
    // ignored because the place where it began decides.
    for (int i = 1; i <= 30; ++i) Touch(TouchPhase::Moved, {100.0f + 20.0f * static_cast<float>(i), 100.0f + 10.0f * static_cast<float>(i)});
    Touch(TouchPhase::Ended, {700.0f, 400.0f});
    Frames(5);
    EXPECT_FALSE(cam->isSingleTouch);
    EXPECT_FLOAT_EQ(cam->rotationOffSet.y, yaw);
    EXPECT_FLOAT_EQ(cam->height, height);
}

TEST_F(FollowCameraTest, ASecondFingerEndsTheOrbitDrag) {
    Build(0);
    Enter(e_CAMERA_MODE::FreeHandView);
    Touch(TouchPhase::Began, Middle());
    EXPECT_TRUE(cam->isSingleTouch);
    // Injected directly because Touch moves finger 0 only. The first finger is still down, and the
    // second lands inside the rectangle, so it is the number of fingers that ends the drag.
    tl::Input::InjectTouch(1, TouchPhase::Began, {200.0f, 200.0f});
    Frames(1);
    EXPECT_FALSE(cam->isSingleTouch);
}

TEST_F(FollowCameraTest, CabYawStaysWithinTheLimitAndSpringsBackWhenTheFingerLifts) {
    Build(0);
    Enter(e_CAMERA_MODE::DriverView);
    EXPECT_FLOAT_EQ(cam->distance, 1.0f);
    EXPECT_FLOAT_EQ(cam->height, 0.0f);
    struct Case {
        float dx;
        float yaw;
    };
    // Ten pixels from the starting point make one degree, up to 20 either way. With dx = 250 the
    // finger would end at 890, outside the rectangle, so it stops at 860: 220 pixels give 22
    // degrees, held to 20.
    for (const Case c : {Case{100.0f, 10.0f}, Case{-150.0f, -15.0f}, Case{250.0f, 20.0f}, Case{-600.0f, -20.0f}}) {
        const glm::vec2 start{640.0f, 360.0f};
        Touch(TouchPhase::Began, start);
        // From the second case on this also shows that nothing of the last drag is left over.
        EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 0.0f);
        // Moved in steps, the last one still inside the rectangle.
        const float end = std::clamp(start.x + c.dx, 170.0f, 860.0f);
        for (int i = 1; i <= 5; ++i) Touch(TouchPhase::Moved, {start.x + (end - start.x) * static_cast<float>(i) / 5.0f, 360.0f});
        EXPECT_NEAR(cam->rotationOffSet.y, std::clamp((end - start.x) / 10.0f, -20.0f, 20.0f), 1e-3f) << c.dx;
        EXPECT_LE(std::abs(cam->rotationOffSet.y), cam->limitOnDirection);
        Touch(TouchPhase::Ended, {end, 360.0f});
        EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 0.0f) << "straight ahead the frame the finger lifts";
    }
    // The view itself turns with the offset: from 1 m behind the anchor, looking along it.
    const glm::vec3 anchor = tl::GameObject::Find("DriverView")->transform().position();
    EXPECT_NEAR(glm::distance(cam->transform()->position(), anchor), 1.0f, 1e-3f);
}

TEST_F(FollowCameraTest, InATunnelTheOrbitNeitherReactsNorDecaysAndResumesAfter) {
    Build(0, true);
    Enter(e_CAMERA_MODE::FreeHandView);
    Touch(TouchPhase::Began, Middle());
    Touch(TouchPhase::Moved, Middle() + glm::vec2(60.0f, 0.0f));
    // 60 pixels at 0.1 less a tenth make an impulse of 5.4 in size. It must not be zero, or the
    // checks for a frozen impulse would pass without proving anything.
    const float impulse = cam->xOffset;
    ASSERT_NE(impulse, 0.0f);
    gpm->cameras.isTrainOnTunnel = true;
    const float yaw = cam->rotationOffSet.y;
    // The finger travels another 300 pixels in the tunnel. Taken up in one go afterwards they
    // would be worth 30 degrees, against the 4.86 that the old impulse has left after one more
    // frame.
    for (int i = 1; i <= 10; ++i) Touch(TouchPhase::Moved, Middle() + glm::vec2(60.0f + 30.0f * static_cast<float>(i), 0.0f));
    EXPECT_FLOAT_EQ(cam->rotationOffSet.y, yaw);
    EXPECT_FLOAT_EQ(cam->xOffset, impulse);
    gpm->cameras.isTrainOnTunnel = false;
    Frames(1);
    // Picks up where it was: the finger's moves inside the tunnel do not arrive all at once.
    EXPECT_NEAR(cam->xOffset, impulse * 0.9f, 1e-3f);
    EXPECT_NE(cam->rotationOffSet.y, yaw);
}

TEST_F(FollowCameraTest, CrashViewWithoutItsViewpointCirclesTheChaseAnchor) {
    Build(0);
    Enter(e_CAMERA_MODE::CrashView);
    // The scene has no LevelFailedCameraView here, so the target falls back to the chase anchor.
    EXPECT_EQ(cam->target.get(), tl::GameObject::Find("FreeHandDriverView"));
    EXPECT_FLOAT_EQ(cam->distance, 15.0f);
    EXPECT_FLOAT_EQ(cam->height, 15.0f);
    const float before = cam->rotationOffSet.y;
    Frames(600);
    // A quarter of a degree each frame makes 150 degrees in these 600 frames, with no finger on
    // the screen.
    EXPECT_NEAR(cam->rotationOffSet.y - before, 600 * 0.25f, 1e-2f);
    const glm::vec3 anchor = cam->target->transform().position();
    const glm::vec3 at = cam->transform()->position();
    // Distance is measured along the ground and height apart from it; in a straight line the
    // camera is about 21.2 m from the anchor.
    EXPECT_NEAR(glm::length(glm::vec2(at.x - anchor.x, at.z - anchor.z)), 15.0f, 1e-2f);
    EXPECT_NEAR(at.y - anchor.y, 15.0f, 0.05f);
    // And it looks at the anchor.
    EXPECT_GT(glm::dot(cam->transform()->forward(), glm::normalize(anchor - at)), 0.999f);
}

TEST_F(FollowCameraTest, CrashViewPrefersItsOwnViewpoint) {
    Build(0);
    // The viewpoint must exist before Enter, because that is where the camera looks for its
    // target.
    tl::GameObject* wreck = tl::GameObject::Create("LevelFailedCameraView");
    wreck->transform().SetPosition(glm::vec3(50.0f, 0.0f, 50.0f));
    Enter(e_CAMERA_MODE::CrashView);
    EXPECT_EQ(cam->target.get(), wreck);
    EXPECT_EQ(cam->_tLevelFailedView.get(), wreck);
}

TEST_F(FollowCameraTest, ChaseViewSettlesBehindAndAboveTheTrain) {
    Build(0);
    Enter(e_CAMERA_MODE::FreeHandView);
    // The camera eases towards its place, so it gets ten seconds before the exact position is
    // checked.
    Frames(600);
    const glm::vec3 anchor = tl::GameObject::Find("FreeHandDriverView")->transform().position();
    const glm::vec3 at = cam->transform()->position();
    EXPECT_NEAR(at.y - anchor.y, 3.5f, 0.01f);
    EXPECT_NEAR(glm::length(glm::vec2(at.x - anchor.x, at.z - anchor.z)), 10.0f, 0.01f);
    // Behind the train (it heads along +Z), turned by the view's 10 degrees.
    EXPECT_LT(at.z, anchor.z);
    // The angle is the bearing from the camera to the anchor, measured from +Z towards +X. At -10
    // degrees and 10 m the camera stands about 9.85 m behind the anchor and 1.74 m to its +X side.
    EXPECT_NEAR(std::atan2(anchor.x - at.x, anchor.z - at.z) * 180.0 / 3.14159265, -10.0, 0.1);
}

TEST_F(FollowCameraTest, StaticZonesPlaceTheCameraAndOnPlaceViewWatchesTheTrain) {
    Build(0, true);
    Enter(e_CAMERA_MODE::FreeHandView);
    tl::GameObject* point = tl::GameObject::Create("StaticCameraPoint");
    point->transform().SetPosition(glm::vec3(-25.0f, 6.0f, 40.0f));
    // SetCameraToStatic takes the place from this field, so the field is set before the call. The
    // position is checked before a frame runs, because the camera has to jump there within the
    // call.
    gpm->cameras._currentTraget = point;
    cam->SetCameraToStatic(e_CAMERA_MODE::OnPlaceView);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::OnPlaceView);
    EXPECT_NEAR(glm::distance(cam->transform()->position(), point->transform().position()), 0.0f, 1e-4f);
    // The frames let the camera turn to the train, and the second distance check shows that it
    // turns on the spot.
    Frames(2);
    const glm::vec3 toTrain = glm::normalize(train->transform().position() - cam->transform()->position());
    EXPECT_GT(glm::dot(cam->transform()->forward(), toTrain), 0.999f);
    EXPECT_NEAR(glm::distance(cam->transform()->position(), point->transform().position()), 0.0f, 1e-4f);

    // The same call can also lead to a view on the train, which then follows that view's anchor
    // instead of the static point.
    cam->SetCameraToStatic(e_CAMERA_MODE::DriverView);
    EXPECT_EQ(cam->target.get(), tl::GameObject::Find("DriverView"));
    EXPECT_FLOAT_EQ(cam->rotationDamping, 100.0f);
}

}  // namespace

TEST_F(FollowCameraTest, InATunnelTheChaseViewKeepsUnderTheCrownAndRisesAgainAfter) {
    Build(0, true);
    // Raising the anchor from 3 to 6 puts the chase camera at 6 + 3.5 = 9.5 m above the rails
    // instead of 6.5. The tunnel check tells something only while kTunnelCeiling is below that
    // height.
    tl::GameObject::Find("FreeHandDriverView")->transform().SetLocalPosition(glm::vec3(0.0f, 6.0f, 5.0f));
    Enter(e_CAMERA_MODE::FreeHandView);
    Frames(300);
    const float rails = train->transform().position().y;
    EXPECT_NEAR(cam->transform()->position().y - rails, 9.5f, 0.01f);
    gpm->cameras.isTrainOnTunnel = true;
    // The height changes over several frames, so each change of the flag gets five seconds to
    // settle.
    Frames(300);
    EXPECT_LE(cam->transform()->position().y - rails, CameraSmoothFollowWithRotation::kTunnelCeiling + 0.01f);
    gpm->cameras.isTrainOnTunnel = false;
    Frames(300);
    EXPECT_NEAR(cam->transform()->position().y - rails, 9.5f, 0.01f);
}

TEST_F(FollowCameraTest, TheDoorViewWatchesFromTheSideThePassengersBoardFrom) {
    Build(1, true);
    auto* level = tl::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Both sides are tried on the same scene, so a camera that always stood on one side would fail
    // one of them. assign replaces the passengers of the round before.
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        level->_characterInStation.assign(3, StationCharacter{});
        for (StationCharacter& passenger : level->_characterInStation) passenger.isStationObjectOnLeftSide = left;
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
        cam->SetTargetForCameraToFollow();
        // No frame runs in this test, so these two calls alone must have brought the camera to its
        // place before the checks.
        cam->SettleFollow();
        // The train heads along +Z; its left is -X.
        const float across = cam->transform()->position().x - train->transform().position().x;
        // Negating the offset for the left side makes both cases read as metres towards the
        // boarding side.
        EXPECT_GT(left ? -across : across, 5.0f);
        EXPECT_LT(cam->transform()->position().z, tl::GameObject::Find("FreeDoorView")->transform().position().z);
    }
}
