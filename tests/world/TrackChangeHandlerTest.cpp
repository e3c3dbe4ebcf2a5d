#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/audio/AudioTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "world/TrackChangeHandler.h"

namespace {

// A junction 100 m along a straight trunk: the normal route runs straight on, the diverging
// route curves off to the right. Each route's parent holds its track and a small collider.
class TrackChangeHandlerTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        trunk = Track("Trunk", nullptr, glm::vec3(0.0f));
        trunk->AddStraight(100.0f);
        junctionObject = tl::GameObject::Create("Junction");
        junctionObject->transform().SetPosition(glm::vec3(0.0f, 0.0f, 100.0f));
        normalParent = tl::GameObject::Create("Normal", junctionObject);
        divergingParent = tl::GameObject::Create("Route", junctionObject);
        normal = Track("NormalTrack", normalParent, glm::vec3(0.0f, 0.0f, 100.0f));
        normal->AddStraight(300.0f);
        diverging = Track("RouteTrack", divergingParent, glm::vec3(0.0f, 0.0f, 100.0f));
        diverging->AddCurve(300.0f, 20.0f).AddStraight(200.0f);
        for (tl::GameObject* route : {normalParent, divergingParent})
            colliders.push_back(tl::GameObject::Create("Guard", route)->AddComponent<tl::BoxCollider>());
        rail = junctionObject->AddComponent<tl::RailJunction>();
        rail->Lay(trunk, tl::RailEnd::End, normal, tl::RailEnd::Start, diverging, tl::RailEnd::Start);
        handler = junctionObject->AddComponent<TrackChangeHandler>();
        handler->_CurrentTrack = tl::Ref<tl::GameObject>(normalParent);
        handler->_NewTrack = tl::Ref<tl::GameObject>(divergingParent);
        for (int k = 0; k < 2; ++k) {
            tl::GameObject* blade = tl::GameObject::Create(k == 0 ? "BladeLeft" : "BladeRight", junctionObject);
            handler->_Blades[static_cast<std::size_t>(k)] = tl::Ref<tl::GameObject>(blade);
        }
        auto* source = junctionObject->AddComponent<tl::AudioSource>();
        source->clip = audio_test::Clip("Points", 0.9);
        handler->_PointsSource = tl::Ref<tl::AudioSource>(source);
    }

    tl::RailTrack* Track(const std::string& name, tl::GameObject* parent, glm::vec3 at) {
        tl::GameObject* g = tl::GameObject::Create(name, parent);
        g->transform().SetPosition(at);
        return g->AddComponent<tl::RailTrack>();
    }

    // An engine and a carriage 15 m behind it, laid on the trunk with the engine at `at`.
    tl::RailVehicle* Train(float at) {
        tl::Engine::Batch batch;
        tl::GameObject* root = tl::GameObject::Create("Train");
        root->transform().SetPosition(glm::vec3(0.0f, 0.0f, at));
        auto* vehicle = root->AddComponent<tl::RailVehicle>();
        for (float z : {0.0f, -15.0f}) {
            tl::GameObject* body = tl::GameObject::Create("Car", root);
            body->transform().SetLocalPosition(glm::vec3(0.0f, 2.0f, z));
            body->AddComponent<tl::Rigidbody>()->mass = 4000.0f;
        }
        return vehicle;
    }

    // The blades' yaw, in radians (both blades turn together).
    float BladeYaw() const {
        const glm::quat q = handler->_Blades[0]->transform().localRotation();
        return 2.0f * std::atan2(q.y, q.w);
    }
    std::size_t Sounds() const { return tl::Audio::PlaysOf(handler->_PointsSource.get()).size(); }

    tl::RailTrack* trunk = nullptr;
    tl::RailTrack* normal = nullptr;
    tl::RailTrack* diverging = nullptr;
    tl::GameObject* junctionObject = nullptr;
    tl::GameObject* normalParent = nullptr;
    tl::GameObject* divergingParent = nullptr;
    std::vector<tl::BoxCollider*> colliders;  // normal route's, diverging route's
    tl::RailJunction* rail = nullptr;
    TrackChangeHandler* handler = nullptr;
};

TEST_F(TrackChangeHandlerTest, ThrowingSwitchesTheRoutesAndThrowingAgainChangesNothing) {
    Frames(1);
    EXPECT_FALSE(rail->thrown());
    EXPECT_TRUE(colliders[0]->enabled());
    EXPECT_FALSE(colliders[1]->enabled());
    // A child without a collider (the track itself) is simply passed over.
    for (int i = 0; i < 2; ++i) {
        handler->OnChangeTrackClick();
        EXPECT_TRUE(rail->thrown());
        EXPECT_FALSE(colliders[0]->enabled());
        EXPECT_TRUE(colliders[1]->enabled());
    }
    handler->OnResetChangeTrack();
    EXPECT_FALSE(rail->thrown());
    EXPECT_TRUE(colliders[0]->enabled());
    EXPECT_FALSE(colliders[1]->enabled());
}

TEST_F(TrackChangeHandlerTest, AJunctionMissingARouteIgnoresBothOperations) {
    for (bool missingNormal : {true, false}) {
        SCOPED_TRACE(missingNormal ? "no normal route" : "no diverging route");
        handler->_CurrentTrack = tl::Ref<tl::GameObject>(missingNormal ? nullptr : normalParent);
        handler->_NewTrack = tl::Ref<tl::GameObject>(missingNormal ? divergingParent : nullptr);
        handler->OnChangeTrackClick();
        EXPECT_FALSE(rail->thrown());
        EXPECT_TRUE(Logged("lacks a route to switch between; not thrown"));
        rail->Throw();
        handler->OnResetChangeTrack();
        EXPECT_TRUE(rail->thrown());
        rail->Restore();
    }
}

TEST_F(TrackChangeHandlerTest, TheFirstTickSetsTheNormalRouteWithTheBladesAlreadyThere) {
    rail->Throw();
    colliders[1]->SetEnabled(true);
    handler->bladePosition = 1.0f;
    Frames(1);
    EXPECT_FALSE(rail->thrown());
    EXPECT_FALSE(colliders[1]->enabled());
    EXPECT_EQ(handler->bladePosition, 0.0f);
    EXPECT_EQ(Sounds(), 0u) << "set before anyone hears it";
}

TEST_F(TrackChangeHandlerTest, ThrownTheBladesSwingAcrossWithThePointMachinesSoundAndResetTheyGoStraightBack) {
    Frames(1);
    const float normalYaw = BladeYaw();
    handler->OnChangeTrackClick();
    Frames(18);  // 0.3 s: half way
    EXPECT_NEAR(handler->bladePosition, 0.5f, 0.03f);
    EXPECT_NEAR(BladeYaw(), 0.0f, 0.001f) << "half way across, the blades lie along the line";
    Frames(30);
    EXPECT_EQ(handler->bladePosition, 1.0f);
    // Diverging to the right: the tips move left, the blade on the left closing.
    const float thrownYaw = BladeYaw();
    EXPECT_NEAR(thrownYaw, -normalYaw, 1e-5f);
    const float tipShift = -TrackChangeHandler::kBladeLength * (std::sin(thrownYaw) - std::sin(normalYaw));
    EXPECT_NEAR(tipShift, -TrackChangeHandler::kBladeThrow, 1e-4f);
    EXPECT_EQ(Sounds(), 1u);
    // Reset (the junction laid again ahead of the train): straight back, without a sound.
    handler->OnResetChangeTrack();
    EXPECT_NEAR(BladeYaw(), normalYaw, 1e-6f);
    Frames(60);
    EXPECT_NEAR(BladeYaw(), normalYaw, 1e-6f);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(TrackChangeHandlerTest, AJunctionThrownUnderATrainKeepsItOnItsRouteAndHoldsTheBladesTillItHasPassed) {
    tl::RailVehicle* train = Train(80.0f);
    Frames(2);
    train->SetSpeed(10.0f);
    // Until the engine is 5 m onto the normal route, its carriage still on the trunk.
    while (train->routePosition() < 25.0) Frames(1);
    ASSERT_TRUE(handler->occupied());
    handler->OnChangeTrackClick();
    EXPECT_TRUE(rail->thrown()) << "set at once for whatever comes next";

    std::vector<tl::Rigidbody*> bodies = train->bodies();
    ASSERT_EQ(bodies.size(), 2u);
    float last = bodies[0]->position().z;
    bool cleared = false;
    std::size_t soundsWhenCleared = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        ASSERT_FALSE(train->derailed());
        ASSERT_TRUE(train->onRails());
        // No jump: the engine is where the distance it has run puts it on the straight
        // route it took, at most one fixed step (0.2 m) on from the frame before.
        const glm::vec3 now = bodies[0]->position();
        ASSERT_NEAR(now.z, 80.0f + static_cast<float>(train->routePosition()), 1e-3f) << "frame " << frame;
        ASSERT_NEAR(now.x, 0.0f, 1e-3f) << "frame " << frame;
        ASSERT_LE(now.z - last, 0.2f + 1e-3f);
        ASSERT_GE(now.z - last, 0.0f);
        last = now.z;
        if (!cleared && handler->occupied()) {
            ASSERT_EQ(handler->bladePosition, 0.0f) << "blades never move under a wheel";
            ASSERT_EQ(Sounds(), 0u);
        } else if (!cleared) {
            cleared = true;
            soundsWhenCleared = Sounds();
        }
    }
    ASSERT_TRUE(cleared);
    EXPECT_LE(soundsWhenCleared, 1u);
    EXPECT_EQ(handler->bladePosition, 1.0f) << "once the carriage has left the points they go across";
    EXPECT_EQ(Sounds(), 1u);
    // The carriage, 15 m behind, rode the normal route too.
    EXPECT_NEAR(bodies[1]->position().x, 0.0f, 1e-3f);
}

TEST_F(TrackChangeHandlerTest, AJunctionThrownBeforeTheTrainArrivesSendsItOntoTheDivergingRoute) {
    tl::RailVehicle* train = Train(60.0f);
    Frames(2);
    handler->OnChangeTrackClick();
    Frames(40);
    EXPECT_EQ(handler->bladePosition, 1.0f);
    train->SetSpeed(12.0f);
    Frames(60 * 10);  // 120 m: past the curve's start
    EXPECT_EQ(train->track(), diverging);
    EXPECT_GT(train->bodies()[0]->position().x, 2.0f) << "off to the right";
}

}  // namespace
