/*
 * Answers the race components' questions about the loaded scene by looking up components on the
 * objects they pass in, and carries their orders to the level controller, the signals and the
 * trains. One object without data of its own serves scene after scene: each call fetches the
 * controller, pointer or component afresh, so no reference here outlives a scene. Where an object
 * or component is missing, a query gives nothing, zero or false, and an order is dropped.
 */
#include "scenes/race/RaceLevelLink.h"

#include "level/GamePlayManager.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "race/RaceContactRelay.h"
#include "race/RaceLevel.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "train/PointerHandler.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"
#include "world/TrainSignalHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace tl {

namespace {

const TrainMovementScript* MotionOf(const GameObject* train) {
    return train ? train->GetComponent<TrainMovementScript>() : nullptr;
}

class SceneRaceLevel final : public RaceLevel {
public:
    // An empty result means that the collider is no race zone at all, which keeps it apart from a
    // zone whose limit happens to be 0.
    std::optional<Zone> ZoneOf(const Collider* zone) const override {
        if (!zone) return std::nullopt;
        const auto* props = zone->gameObject()->GetComponent<TriggerPropertiesForTrain>();
        if (!props) return std::nullopt;
        return Zone{props->mTriggerState, props->SpeedLimit};
    }
    void SetSignalRed(GameObject* signal) override {
        if (auto* light = signal ? signal->GetComponent<TrainSignalHandler>() : nullptr) light->SetSignalToRed();
    }
    void SetSignalGreen(GameObject* signal) override {
        if (auto* light = signal ? signal->GetComponent<TrainSignalHandler>() : nullptr) light->SetSignalToGreen();
    }
    void SignalBrokeMP() override {
        if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->failure.OnSignalBrokeMP();
    }
    void SetGameResult() override {
        if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->scoring.IsGameResult = true;
    }
    void SetSpeedLimit(GameObject* train, int limit) override {
        // The opponent's own limit; the driving screen keeps showing the player's.
        if (auto* motion = train ? train->GetComponent<TrainMovementScript>() : nullptr) motion->m_iSpeedLimiterValue = limit;
    }
    void ReleaseBodies(GameObject* train) override {
        if (auto* motion = train ? train->GetComponent<TrainMovementScript>() : nullptr) motion->OnCollisionDisableLimits();
    }
    float Speed(const GameObject* train) const override {
        const TrainMovementScript* motion = MotionOf(train);
        return motion ? motion->m_fTrainSpeed : 0.0f;
    }
    float TopSpeed(const GameObject* train) const override {
        const TrainMovementScript* motion = MotionOf(train);
        return motion ? motion->_fMaxSpeedOfTrain : 0.0f;
    }
    float FrontAt(const GameObject* train) const override {
        // The race runs on straight track from the world's origin along +Z.
        const TrainMovementScript* motion = MotionOf(train);
        // A motion model is found only on a non-null train, so past this check the last line can
        // use `train` without testing it.
        if (!motion) return 0.0f;
        // BuildTrain sets the probe 1 m behind the engine's front, hence the added metre: a 20 m
        // engine centred at z = 100 has its probe at 109 and its front at 110. Without a probe the
        // object's own position is used.
        if (const TrainCollisionHandler* probe = motion->_scrEngineColliderScript.get()) return probe->transform()->position().z + 1.0f;
        return train->transform().position().z;
    }
    bool Blocked(const GameObject* train) const override {
        const auto* vehicle = train ? train->GetComponent<RailVehicle>() : nullptr;
        return vehicle && vehicle->blocked();
    }
    void StartPointer(GameObject* opponent) override {
        PointerHandler* pointer = PointerHandler::Instance();
        if (!pointer || !opponent) return;
        // The opponent and its marker are set first, so both are in place when the pointer starts.
        pointer->_opponent = Ref<GameObject>(opponent);
        if (Image* marker = pointer->_pointerOpponent.get()) marker->SetEnabled(true);
        pointer->StartToProcess();
    }
    void AddRaceHandler(GameObject* train, GameObject* holder, bool isAI) override {
        if (!train || !holder) return;
        // The handler lives on the holder, and relays on the train's bodies point back to it. Each
        // call adds a new handler and new relays without looking for earlier ones. A train without
        // a motion model still gets its handler, but no relays.
        auto* handler = holder->AddComponent<TrainCollisionMultiPlayerHandler>();
        handler->isAI = isAI;
        handler->train = Ref<GameObject>(train);
        const Ref<TrainCollisionMultiPlayerHandler> ref(handler);
        const TrainMovementScript* motion = MotionOf(train);
        if (!motion) return;
        if (const TrainCollisionHandler* probe = motion->_scrEngineColliderScript.get()) {
            auto* relay = probe->gameObject()->AddComponent<RaceContactRelay>();
            relay->handler = ref;
            // Only the probe's relay is switched to zones here; the relays on the bodies below
            // keep their default.
            relay->zones = true;
        }
        for (const auto& body : motion->_rigidBodiesToRemoveConsrtrain) {
            if (body && body->gameObject()->GetComponent<Collider>())
                body->gameObject()->AddComponent<RaceContactRelay>()->handler = ref;
        }
    }
};

}  // namespace

void ProvideRaceLevel() {
    RaceLevel::Provide([]() -> RaceLevel* {
        static SceneRaceLevel link;
        // Without a level controller the function gives null, so a scene that is not a level
        // offers no race level.
        return GamePlayManager::Instance() ? &link : nullptr;
    });
}

}  // namespace tl
