#include <gtest/gtest.h>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "platform/scene/Templates.h"
#include "race/TrainMultiPlayerManager.h"
#include "train/PointerHandler.h"
#include "train/TrainFixture.h"
#include "train/TrainManager.h"

namespace {

class TrainManagerTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        // The selection and the play mode are statics that outlive a test. They are saved before a
        // test changes them and put back in TearDown, or the selection of 42 below would reach
        // later tests.
        savedTrain_ = GlobalVariables::i_CurrentTrainSelected;
        savedSingle_ = GlobalVariables::isSinglePlayerMode;
        // Stand-in templates that only say which one was built.
        for (int i = 0; i < TrainManager::kTrainCount; ++i) {
            const std::string name = TrainManager::TemplateName(i);
            // The builder keeps its own copy of name, because the loop's string is gone by the
            // time a train is built.
            tl::Templates::Register(name, [name](tl::GameObject* parent) {
                tl::GameObject* root = tl::GameObject::Create(name, parent);
                auto* movement = root->AddComponent<TrainMovementScript>();
                tl::GameObject* engine = tl::GameObject::Create("Engine", root);
                // Five units ahead in the root's own frame. With the start point turned by 180
                // degrees, the engine ends up 5 lower in z than the root.
                engine->transform().SetLocalPosition(glm::vec3(0, 0, 5));
                movement->_EngineRigidBody = tl::Ref<tl::Rigidbody>(engine->AddComponent<tl::Rigidbody>());
                return root;
            });
        }
    }
    void TearDown() override {
        GlobalVariables::i_CurrentTrainSelected = savedTrain_;
        GlobalVariables::isSinglePlayerMode = savedSingle_;
        TrainFixture::TearDown();
    }
    TrainManager* Spawner(glm::vec3 at) {
        tl::GameObject* start = tl::GameObject::Create("TrainPos");
        start->transform().SetPosition(at);
        start->transform().SetEulerAngles(glm::vec3(0, 180, 0));
        auto* spawner = tl::GameObject::Create("TrainManager")->AddComponent<TrainManager>();
        spawner->_trainPos = tl::Ref<tl::GameObject>(start);
        return spawner;
    }

private:
    int savedTrain_ = 0;
    bool savedSingle_ = false;
};

TEST_F(TrainManagerTest, TrainNumberNineIsTheTemplateNumberedTen) {
    GlobalVariables::i_CurrentTrainSelected = 9;
    TrainManager* spawner = Spawner(glm::vec3(0, 0, 40));
    Frames(1);
    ASSERT_TRUE(spawner->_CurrentTrainObject);
    // The selection counts from 0 and the template names from 1, so 9 gives the last of the ten.
    EXPECT_EQ(spawner->_CurrentTrainObject->name, "Train_10");
    EXPECT_TRUE(Logged("Train Index :9"));
    EXPECT_EQ(spawner->_DiffTrains.size(), 10u);
    EXPECT_EQ(spawner->_DiffTrains.front(), "Train_1");
    // Placed and turned as the start point is.
    EXPECT_EQ(spawner->_CurrentTrainObject->transform().position(), glm::vec3(0, 0, 40));
    EXPECT_NEAR(spawner->_CurrentTrainObject->transform().eulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(TrainManagerTest, ASelectionOutOfRangeStillGivesTheFirstTrain) {
    GlobalVariables::i_CurrentTrainSelected = 42;
    TrainManager* spawner = Spawner(glm::vec3(0));
    Frames(1);
    ASSERT_TRUE(spawner->_CurrentTrainObject);
    // Index 0 is the fallback, and its template is Train_1.
    EXPECT_EQ(spawner->_CurrentTrainObject->name, "Train_1");
    EXPECT_TRUE(Logged("TrainManager: no train number 42; creating train 0 instead"));
}

TEST_F(TrainManagerTest, TheTrainGoesToTheCameraTheProgressBarAndTheRace) {
    GlobalVariables::i_CurrentTrainSelected = 2;
    GlobalVariables::isSinglePlayerMode = true;
    auto* camera = tl::GameObject::Create("Main Camera")->AddComponent<CameraSmoothFollowWithRotation>();
    // Switched off beforehand, so that finding it on after the frame shows that the spawn did it.
    camera->SetEnabled(false);
    auto* race = tl::GameObject::Create("TrainMultiPlayerManager")->AddComponent<TrainMultiPlayerManager>();
    auto* pointer = tl::GameObject::Create("ProgressBar")->AddComponent<PointerHandler>();
    tl::GameObject* finish = tl::GameObject::Create("Finish");
    // Chosen for the distance check below: from the engine at z 35 to 1045 is 1010.
    finish->transform().SetPosition(glm::vec3(0, 0, 1045));
    pointer->finalPosition = tl::Ref<tl::GameObject>(finish);
    TrainManager* spawner = Spawner(glm::vec3(0, 0, 40));
    spawner->_smoothFollow = tl::Ref<CameraSmoothFollowWithRotation>(camera);
    Frames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(race->newPlayerObject.get(), spawner->_CurrentTrainObject.get());
    ASSERT_TRUE(pointer->_player);
    EXPECT_EQ(pointer->_player->name, "Engine");
    // Single play starts the tracking at once: the engine stands 5 m behind the start point
    // (the start point faces backwards).
    EXPECT_NEAR(pointer->startPlayerPosition.z, 35.0f, 1e-4f);
    EXPECT_NEAR(pointer->totalDistance, 1010.0f, 1e-3f);
}

TEST_F(TrainManagerTest, OutsideSinglePlayTheProgressBarWaitsForTheRace) {
    GlobalVariables::isSinglePlayerMode = false;
    auto* pointer = tl::GameObject::Create("ProgressBar")->AddComponent<PointerHandler>();
    Spawner(glm::vec3(0, 0, 40));
    Frames(1);
    EXPECT_TRUE(pointer->_player);
    // The engine is handed over in either mode, but here the distance stays 0 because nothing has
    // started the tracking.
    EXPECT_EQ(pointer->totalDistance, 0.0f);
}

}  // namespace
