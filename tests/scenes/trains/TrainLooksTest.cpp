// Each offered train looks like itself: its own model, lamps that light, wheels that turn on
// every vehicle, a cab to drive from, and views that keep to the strip along the line that
// the scenery leaves clear.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "camera/CabView.h"
#include "data/trains/TrainDescription.h"
#include "models/TrainModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Templates.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheels.h"

namespace {

const std::filesystem::path kTrains = TRACKLINE_SOURCE_DIR "/assets/trains";

class TrainLooksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTrainTemplates(kTrains);
    }
    tl::GameObject* Build(int n) {
        return tl::Templates::Instantiate("Train_" + std::to_string(n), glm::vec3(0, 0, 100), glm::quat(1, 0, 0, 0));
    }
    static tl::GameObject* Deep(tl::GameObject* g, const std::string& name) {
        tl::Transform* t = g->transform().FindDeep(name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(TrainLooksTest, EveryOfferedTrainHasAModelOfItsOwn) {
    std::set<std::string> looks;
    std::set<std::size_t> engineShapes;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const TrainDescription d = TrainDescription::Read(kTrains / ("Train_" + std::to_string(n) + ".json"), "Train");
        ASSERT_TRUE(tl::TrainModel::LookNamed(d.look).has_value()) << d.look;
        looks.insert(d.look);
        tl::GameObject* train = Build(n);
        ASSERT_NE(train, nullptr);
        tl::GameObject* body = Deep(train, "EngineModel");
        ASSERT_NE(body, nullptr);
        engineShapes.insert(body->GetComponent<tl::MeshRenderer>()->mesh->positions.size());
        // Its ends and lamps: head lamps at the front, red tail lamps on the last carriage only.
        EXPECT_NE(Deep(train, "HeadLamps"), nullptr);
        for (int c = 1; c <= d.compartments; ++c) {
            tl::GameObject* car = Deep(train, "Compartment" + std::to_string(c));
            EXPECT_EQ(car->transform().FindDeep("TailLamps") != nullptr, c == d.compartments) << c;
        }
        EXPECT_EQ(Deep(Deep(train, "Engine"), "TailLamps"), nullptr);
        tl::Destroy(train);
        Frames(1);
    }
    EXPECT_EQ(looks.size(), 5u);
    EXPECT_EQ(engineShapes.size(), 5u) << "two offered engines are built alike";
    EXPECT_FALSE(tl::TrainModel::LookNamed("steam").has_value());
}

TEST_F(TrainLooksTest, HeadLampsGlowWhileTheLightsAreOnAndEveryVehicleTurnsItsWheels) {
    for (int n : {1, 3, 5}) {
        SCOPED_TRACE(n);
        tl::GameObject* train = Build(n);
        auto* movement = train->GetComponent<TrainMovementScript>();
        tl::GameObject* lit = Deep(train, "HeadLampsLit");
        ASSERT_NE(lit, nullptr);
        Frames(1);
        EXPECT_FALSE(lit->activeSelf());
        movement->SetLights(true);
        Frames(1);
        EXPECT_TRUE(lit->activeSelf());
        movement->SetLights(false);
        Frames(1);
        EXPECT_FALSE(lit->activeSelf());

        // Turn the engine's first wheel body: after a physics step every carriage's wheelsets
        // show the same turn, and keep their round shape (no stretch of the carriage's model).
        tl::GameObject* wheel = movement->_WheelRigidBodys.front()->gameObject();
        wheel->transform().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
        Frames(3);
        tl::GameObject* car = Deep(train, "Compartment1");
        auto* turning = car->GetComponent<TrainWheels>();
        ASSERT_NE(turning, nullptr);
        ASSERT_EQ(turning->_Wheels.size(), 4u);
        for (const auto& w : turning->_Wheels) {
            EXPECT_EQ(w->transform().parent(), &car->transform());
            EXPECT_NEAR(w->transform().localEulerAngles().x, wheel->transform().localEulerAngles().x, 1e-3f);
            EXPECT_FLOAT_EQ(w->transform().lossyScale().z, 1.0f);
        }
        tl::Destroy(train);
        Frames(1);
    }
}

TEST_F(TrainLooksTest, TheCabAndTheWholeTrainViewStandWhereNothingElseDoes) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        tl::GameObject* train = Build(n);
        tl::GameObject* engine = Deep(train, "Engine");
        // The cab view's eyes are inside the engine's body, under its roof, behind its front.
        const glm::vec3 eye = Deep(engine, "TrainFrontView")->transform().localPosition();
        const TrainDescription d = TrainDescription::Read(kTrains / ("Train_" + std::to_string(n) + ".json"), "Train");
        EXPECT_LT(std::abs(eye.x), 1.0f);
        EXPECT_GT(eye.y, 2.4f);
        EXPECT_LT(eye.y, 3.4f);
        EXPECT_LT(eye.z, d.engineLength * 0.5f - 0.5f);
        EXPECT_NE(Deep(engine, "Cab")->GetComponent<CabView>(), nullptr);
        // The whole-train view stands inside the 8 m either side of the line where nothing
        // grows or is built (the dressing keeps that clear), over platform canopies and
        // signals, and ahead of the engine looking back, so the train is all before it.
        const tl::Transform& side = Deep(engine, "TrainFullView")->transform();
        EXPECT_LT(std::abs(side.localPosition().x), 8.0f);
        EXPECT_GT(std::abs(side.localPosition().x), 3.5f);
        EXPECT_GT(side.localPosition().y, 6.0f);
        EXPECT_GT(side.localPosition().z, d.engineLength * 0.5f);
        EXPECT_LT(glm::dot(side.forward(), engine->transform().forward()), -0.5f);
        tl::Destroy(train);
        Frames(1);
    }
}

}  // namespace
