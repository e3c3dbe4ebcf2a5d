/*
 * Checks the drag, spin cap and visible turning of single wheels. The Wheel helper puts a rigid
 * body and a TrainWheelsScript on a new object; the tests then set the game state or a brake, run
 * frames and read the body back. What stands above a wheel matters too: a race handler changes the
 * brake it obeys, and a train supplies its spin cap.
 */
#include <gtest/gtest.h>

#include "race/TrainCollisionMultiPlayerHandler.h"
#include "train/TrainFixture.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"

namespace {

using S = eGAME_STATE;

class TrainWheelsScriptTest : public TrainFixture {
protected:
    // The body is added before the script, so it is already there when the script wakes. It is
    // handed back through body, which must not be null.
    TrainWheelsScript* Wheel(tl::GameObject* parent, tl::Rigidbody** body) {
        tl::GameObject* g = tl::GameObject::Create("Wheel", parent);
        *body = g->AddComponent<tl::Rigidbody>();
        return g->AddComponent<TrainWheelsScript>();
    }
};

TEST_F(TrainWheelsScriptTest, WheelDragFollowsTheStateAndTheBrake) {
    tl::GameObject* root = tl::GameObject::Create("Train");
    tl::Rigidbody* body = nullptr;
    Wheel(root, &body);
    struct Case {
        S state;
        bool brake;
        float drag;
    };
    for (const Case c : {Case{S::InitialDelay, false, 50}, Case{S::LevelComplete, true, 50}, Case{S::LevelFailed, false, 50},
                         Case{S::Station, false, 50}, Case{S::GamePlay, false, 0}, Case{S::Pause, false, 0},
                         Case{S::StartStation, false, 0}}) {
        GlobalVariables::mGameState = c.state;
        controller->controls.mb_IsBreak = c.brake;
        // Neither 0 nor 50, so either result has to have been written in this frame. The
        // LevelComplete case also has the brake on, and the state wins.
        body->drag = 7;
        Frames(1);
        EXPECT_EQ(body->drag, c.drag) << tl::EnumToString(c.state);
    }
    // Braking, the drag climbs from 0 towards 3 at 0.5 per second: most of the way in 4 s.
    GlobalVariables::mGameState = S::GamePlay;
    controller->controls.mb_IsBreak = false;
    Frames(1);
    controller->controls.mb_IsBreak = true;
    Frames(1);
    // A frame closes 0.5 / 60 of the gap to 3, so the first one gives 0.025. The steps shrink as
    // the gap does: after 240 frames the drag is about 2.6, and it nears 3 without passing it.
    EXPECT_NEAR(body->drag, 3.0f * 0.5f / 60.0f, 1e-5f);
    Frames(239);
    EXPECT_GT(body->drag, 2.5f);
    EXPECT_LT(body->drag, 3.0f);
}

TEST_F(TrainWheelsScriptTest, TheOpponentsWheelsReadTheOpponentsBrake) {
    tl::GameObject* root = tl::GameObject::Create("AIPlayer");
    // The handler sits on the root and the wheel below the engine, so the wheel has to find it
    // further up than its own parent.
    root->AddComponent<TrainCollisionMultiPlayerHandler>();
    tl::GameObject* engine = tl::GameObject::Create("Engine", root);
    tl::Rigidbody* body = nullptr;
    Wheel(engine, &body);
    GlobalVariables::mGameState = S::GamePlay;
    controller->controls.mb_IsBreak = true;
    controller->controls.mb_IsAIBreak = false;
    Frames(5);
    EXPECT_EQ(body->drag, 0.0f);
    controller->controls.mb_IsAIBreak = true;
    Frames(5);
    EXPECT_GT(body->drag, 0.0f);
}

TEST_F(TrainWheelsScriptTest, WithoutALevelControllerAWheelKeepsALightDrag) {
    // Both the static instance and the object go before the wheel is made, so it finds no
    // controller from its first frame on.
    GamePlayManager::SetInstance(nullptr);
    tl::Destroy(controller->gameObject());
    Frames(1);
    tl::Rigidbody* body = nullptr;
    Wheel(tl::GameObject::Create("ShowcaseTrain"), &body);
    Frames(2);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
}

TEST_F(TrainWheelsScriptTest, AtItsFirstTickAWheelTakesTheTrainsSpinCap) {
    tl::Rigidbody* alone = nullptr;
    Wheel(tl::GameObject::Create("Loose"), &alone);
    Frames(1);
    // Without a train above it, the wheel falls back to 50.
    EXPECT_EQ(alone->maxAngularVelocity, 50.0f);

    MakeTrain(0);
    // Set before the wheel's first tick, and different from 50 so that the source of the value is
    // clear.
    train->maxAngularVelocity = 88.0f;
    tl::Rigidbody* body = nullptr;
    Wheel(train->gameObject(), &body);
    Frames(1);
    EXPECT_EQ(body->maxAngularVelocity, 88.0f);
}

TEST_F(TrainWheelsScriptTest, VisibleWheelsTakeThePhysicalWheelsTurnEachStep) {
    tl::GameObject* root = tl::GameObject::Create("Train");
    auto* wheels = root->AddComponent<TrainWheels>();
    tl::GameObject* physical = tl::GameObject::Create("Wheel1", root);
    tl::GameObject* visible = tl::GameObject::Create("WheelModel1", root);
    wheels->_WheelColliders.push_back(tl::Ref<tl::GameObject>(physical));
    wheels->_Wheels.push_back(tl::Ref<tl::GameObject>(visible));
    physical->transform().SetLocalEulerAngles(glm::vec3(30, 0, 0));
    Frames(3);  // one fixed step at least
    const glm::quat a = physical->transform().localRotation();
    const glm::quat b = visible->transform().localRotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f);
}

}  // namespace
