/*
 * Builds a small train whose motion model is run one tick at a time. SetUp fixes the shared game
 * and direction values and installs a disabled level controller, and TearDown restores those
 * values. A test calls MakeTrain first, may then set the speed of the first wheel, and calls Tick,
 * after which the pending torque on the wheels comes from that tick alone.
 */
#pragma once

#include <vector>

#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"

// A bare train for the motion model: a root with the TrainMovementScript (switched off, so
// that the test runs its tick by hand), an engine body and free wheel bodies, a level
// controller holding the driver's values, and an engine handler armed at a station zone.
class TrainFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The values are listed in the order of Saved's fields, because the aggregate is filled by
        // position. They must be read before the assignments below.
        saved_ = {GlobalVariables::mGameState, GlobalVariables::isEndlessMode, LevelEnabler::TrainDirection,
                  LevelEnabler::ReverseDone};
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        GlobalVariables::isEndlessMode = false;
        LevelEnabler::TrainDirection = 1;
        LevelEnabler::ReverseDone = false;
        {
            // The controller is created and disabled within one batch, so it is already off when
            // the batch ends at the closing brace. It is then installed as the instance by hand.
            tl::Engine::Batch batch;
            tl::GameObject* level = tl::GameObject::Create("GamePlayManager");
            controller = level->AddComponent<GamePlayManager>();
            controller->SetEnabled(false);
        }
        GamePlayManager::SetInstance(controller);
    }
    void TearDown() override {
        GlobalVariables::mGameState = saved_.state;
        GlobalVariables::isEndlessMode = saved_.endless;
        LevelEnabler::TrainDirection = saved_.direction;
        LevelEnabler::ReverseDone = saved_.reverseDone;
        EngineTest::TearDown();
    }

    // Wheels are children of the engine, and their names count from 1 while the vector counts from
    // 0: wheels[0] is "Wheel1". A second call leaves the earlier train in the scene, but the
    // members then point at the new one.
    TrainMovementScript* MakeTrain(int wheelCount, int drive = 1000, float topSpeed = 100.0f) {
        tl::GameObject* root = tl::GameObject::Create("Train");
        train = root->AddComponent<TrainMovementScript>();
        train->SetEnabled(false);
        train->_iConstantForMoveVelocity = drive;
        train->_fMaxSpeedOfTrain = topSpeed;
        tl::GameObject* engine = tl::GameObject::Create("Engine", root);
        train->_EngineRigidBody = tl::Ref<tl::Rigidbody>(engine->AddComponent<tl::Rigidbody>());
        wheels.clear();
        for (int i = 0; i < wheelCount; ++i) {
            tl::GameObject* w = tl::GameObject::Create("Wheel" + std::to_string(i + 1), engine);
            tl::Rigidbody* b = w->AddComponent<tl::Rigidbody>();
            wheels.push_back(b);
            train->_WheelRigidBodys.push_back(tl::Ref<tl::Rigidbody>(b));
        }
        tl::GameObject* probe = tl::GameObject::Create("EngineTrigger", engine);
        // The zone is a separate object outside the train, while the handler sits on a child of
        // the engine. Setting _cCollider is what arms the handler, without any real contact.
        zone = tl::GameObject::Create("StationStop")->AddComponent<tl::BoxCollider>();
        zone->SetIsTrigger(true);
        handler = probe->AddComponent<TrainCollisionHandler>();
        handler->IsEngine = true;
        handler->_cCollider = tl::Ref<tl::Collider>(zone);
        train->_scrEngineColliderScript = tl::Ref<TrainCollisionHandler>(handler);
        return train;
    }
    // A frame of 1/60 s has passed, so the drive sees that frame time.
    void Tick() {
        // Only the first tick runs an engine frame; later ones reuse its frame time, so no frame
        // passes between them. The frame comes first, so that spin and torque it leaves on the
        // wheels are cleared before LateUpdate.
        if (!framed_) {
            tl::Engine::Get().Frame(1.0 / 60.0);
            framed_ = true;
        }
        for (tl::Rigidbody* w : wheels) w->SetAngularVelocity(glm::vec3(0.0f));
        ClearTorque();
        train->LateUpdate();
    }
    // Throws away torque the last tick added (torque accumulates until a physics step).
    void ClearTorque() {
        // Torque is cancelled by adding its opposite: a pending (3, 0, 0) gets (-3, 0, 0) and ends
        // at zero.
        for (tl::Rigidbody* w : wheels) {
            const glm::vec3 t = w->pendingTorque();
            if (t != glm::vec3(0.0f)) w->AddTorque(-t);
        }
    }
    // Needs a train made with at least one wheel, as wheels[0] is used unchecked. Tick clears only
    // the spin, not this velocity.
    void SetSpeedOfWheel0(float metresPerSecond) { wheels[0]->SetVelocity(glm::vec3(0, 0, metresPerSecond)); }

    GamePlayManager* controller = nullptr;
    TrainMovementScript* train = nullptr;
    std::vector<tl::Rigidbody*> wheels;
    TrainCollisionHandler* handler = nullptr;
    tl::BoxCollider* zone = nullptr;

private:
    // The field order must match the list in SetUp.
    struct Saved {
        eGAME_STATE state;
        bool endless;
        int direction;
        bool reverseDone;
    } saved_{};
    bool framed_ = false;
};
