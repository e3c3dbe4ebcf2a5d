// The level's views as a player gets them: the cab view through the camera button and the C
// key, its gauge and handle, the chase view's framing, and the whole-train view kept in the
// strip along the line that the scenery leaves clear.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/KeyboardDriving.h"
#include "camera/CabView.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "models/CabModel.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/LevelDriverTest.h"
#include "train/TrainMovementScript.h"

namespace {

class LevelViewsTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        tl::Input::Reset();
        tl::KeyboardDriving::Install();
        tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
        Ok({{"cmd", "load"}, {"scene", "Level1"}});
        DriveOff();
        train = TrainMovementScript::Instance();
        ASSERT_NE(train, nullptr);
        engine = train->gameObject()->transform().FindDeep("Engine")->gameObject();
        cab = engine->transform().FindDeep("Cab")->gameObject()->GetComponent<CabView>();
        ASSERT_NE(cab, nullptr);
    }
    void TearDown() override {
        tl::KeyboardDriving::ReleaseAll();
        tl::Input::Reset();
        LevelDriverTest::TearDown();
    }
    std::string Mode() { return Get("GlobalVariables.mCameraMode").get<std::string>(); }
    glm::vec3 CameraAt() { return CameraSmoothFollowWithRotation::Instance()->transform()->position(); }
    glm::vec3 AnchorAt(const char* name) { return engine->transform().FindDeep(name)->position(); }
    // Where a world point lands on the screen, in -1..1 each way (beyond that it is off it).
    glm::vec2 OnScreen(glm::vec3 p) {
        auto* camera = CameraSmoothFollowWithRotation::Instance()->GetComponent<tl::Camera>();
        const tl::Transform& t = *camera->transform();
        const glm::vec3 d = glm::inverse(t.rotation()) * (p - t.position());
        const float f = 1.0f / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float aspect = 16.0f / 9.0f;
        return {d.x * f / (d.z * aspect), d.y * f / d.z};
    }

    TrainMovementScript* train = nullptr;
    tl::GameObject* engine = nullptr;
    CabView* cab = nullptr;
};

TEST_F(LevelViewsTest, TheCabViewComesWithTheCKeyAndTheCameraButtonAndShowsTheDrawnCab) {
    EXPECT_EQ(Mode(), "FreeHandView");
    EXPECT_FALSE(cab->inside->activeSelf());

    Ok({{"cmd", "key"}, {"key", "c"}});
    Ok({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(Mode(), "FrontView");
    EXPECT_TRUE(cab->inside->activeSelf());
    // From the driver's eyes, inside the cab's walls, looking down the line.
    EXPECT_LT(glm::distance(CameraAt(), AnchorAt("TrainFrontView")), 1e-3f);
    EXPECT_LT(glm::distance(CameraAt(), cab->transform()->position()), 1e-3f);
    EXPECT_GT(glm::dot(CameraSmoothFollowWithRotation::Instance()->transform()->forward(), engine->transform().forward()), 0.99f);

    // The button goes on round the cycle: the whole train, then the chase view again.
    Ok({{"cmd", "click"}, {"name", "CameraButton"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(Mode(), "TrainFullView");
    EXPECT_FALSE(cab->inside->activeSelf());
    Ok({{"cmd", "click"}, {"name", "CameraButton"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(Mode(), "FreeHandView");
    Ok({{"cmd", "click"}, {"name", "CameraButton"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(Mode(), "FrontView");
    EXPECT_TRUE(cab->inside->activeSelf());
}

TEST_F(LevelViewsTest, TheCabGaugeAndThrottleHandleFollowTheControls) {
    Ok({{"cmd", "key"}, {"key", "c"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    tl::Transform& needle = cab->needle->transform();
    tl::Transform& handle = cab->handle->transform();
    auto turned = [](float angle, float expected) { return std::abs(std::remainder(angle - expected, 360.0f)); };
    EXPECT_LT(turned(handle.localEulerAngles().x, tl::CabModel::kHandleIdle), 0.5f);

    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    Ok({{"cmd", "advance"}, {"seconds", 6.0}});
    EXPECT_LT(turned(handle.localEulerAngles().x, tl::CabModel::kHandleFull), 0.5f);
    const float speed = train->m_fTrainSpeed;
    const float expected = cab->NeedleAngle(speed, train->_fMaxSpeedOfTrain);
    EXPECT_LT(turned(needle.localEulerAngles().z, expected), 1.0f);
    // The needle's travel is the dial's: a share of the way from rest to top speed.
    const float share = (expected - tl::CabModel::kNeedleZero) / (tl::CabModel::kNeedleFull - tl::CabModel::kNeedleZero);
    EXPECT_NEAR(share, std::abs(speed) / train->_fMaxSpeedOfTrain, 1e-4f);

    struct Case {
        float speed, angle;
    };
    for (const Case& c : {Case{0.0f, tl::CabModel::kNeedleZero}, Case{train->_fMaxSpeedOfTrain, tl::CabModel::kNeedleFull},
                          Case{train->_fMaxSpeedOfTrain * 3.0f, tl::CabModel::kNeedleFull}, Case{-20.0f, cab->NeedleAngle(20.0f, train->_fMaxSpeedOfTrain)}})
        EXPECT_FLOAT_EQ(cab->NeedleAngle(c.speed, train->_fMaxSpeedOfTrain), c.angle) << c.speed;
    // Braking and reversing demands read as no power.
    EXPECT_FLOAT_EQ(cab->HandleAngle(-1.0f), tl::CabModel::kHandleIdle);
    EXPECT_FLOAT_EQ(cab->HandleAngle(0.5f), (tl::CabModel::kHandleIdle + tl::CabModel::kHandleFull) * 0.5f);
}

TEST_F(LevelViewsTest, TheChaseViewFramesTheWholeEngineFromBehindAndAbove) {
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
    Ok({{"cmd", "advance"}, {"seconds", 8.0}});
    ASSERT_EQ(Mode(), "FreeHandView");
    const tl::Transform& e = engine->transform();
    const float half = 7.0f;  // Train_1's engine: 14 m
    const glm::vec3 back = e.position() - e.forward() * half;
    const glm::vec3 camera = CameraAt();
    // Behind the engine's back and above its roof.
    EXPECT_LT(glm::dot(camera - back, e.forward()), 0.0f);
    EXPECT_GT(camera.y - e.position().y, 4.5f);
    // The engine's outline seen from there on the screen: the roof's corners, the front down to
    // the underframe (the back's lower half is behind the first carriage); and the line ahead.
    for (float z : {-half, half})
        for (float x : {-1.5f, 1.5f})
            for (float y : {z > 0.0f ? 1.3f : 4.0f, 4.0f}) {
                const glm::vec2 p = OnScreen(e.position() + e.forward() * z + e.right() * x + glm::vec3(0, y, 0));
                EXPECT_LT(std::abs(p.x), 1.0f) << x << " " << y << " " << z;
                EXPECT_LT(std::abs(p.y), 1.0f) << x << " " << y << " " << z;
            }
    const glm::vec2 ahead = OnScreen(e.position() + e.forward() * 150.0f);
    EXPECT_LT(std::abs(ahead.x), 1.0f);
    EXPECT_LT(std::abs(ahead.y), 1.0f);
}

}  // namespace
