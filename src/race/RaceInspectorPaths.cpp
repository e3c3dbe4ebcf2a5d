/*
 * Binds inspector paths to the race manager and to components on the opponent's train. An opponent
 * path goes from the manager to newPlayerObject2 and on to the component, afresh on each call, so
 * it follows the opponent if another train takes its place. The speed list and the opponent object
 * are registered with a read function alone, while the other paths bind to the fields themselves.
 */
#include "race/RaceInspectorPaths.h"

#include <string>

#include "platform/scene/Inspector.h"
#include "race/RaceOpponentDriver.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"

namespace {

using tl::Inspector;

// T is deduced from the member pointer, so one template serves fields of different types and the
// binding follows if a field's type changes.
template <class T>
void Manager(const std::string& field, T TrainMultiPlayerManager::*member) {
    Inspector::BindVia<T>("TrainMultiPlayerManager." + field, [member]() -> T* {
        TrainMultiPlayerManager* m = TrainMultiPlayerManager::Instance();
        return m ? &(m->*member) : nullptr;
    });
}

// The opponent's own components, found on its train.
template <class Part, class T>
void OnOpponent(const std::string& owner, const std::string& field, T Part::*member) {
    // Each step tests the one before it, since a manager can be live with no opponent, and a train
    // can lack the component; a gap anywhere ends in null.
    Inspector::BindVia<T>(owner + "." + field, [member]() -> T* {
        TrainMultiPlayerManager* m = TrainMultiPlayerManager::Instance();
        tl::GameObject* train = m ? m->newPlayerObject2.get() : nullptr;
        Part* part = train ? train->GetComponent<Part>() : nullptr;
        return part ? &(part->*member) : nullptr;
    });
}

}  // namespace

void RegisterRaceInspectorPaths() {
    Inspector::Bind("TrainMultiPlayerManager.IsMasterClient", &TrainMultiPlayerManager::IsMasterClient);
    Manager("isStateInitialized", &TrainMultiPlayerManager::isStateInitialized);
    Manager("isMasterOnRoom", &TrainMultiPlayerManager::isMasterOnRoom);
    Manager("searchingTime", &TrainMultiPlayerManager::searchingTime);
    Manager("inteligenceLevel", &TrainMultiPlayerManager::inteligenceLevel);
    Manager("isAIEnabled", &TrainMultiPlayerManager::isAIEnabled);
    Manager("randomTrain", &TrainMultiPlayerManager::randomTrain);
    Inspector::Register("TrainMultiPlayerManager.inteligenceSpeeds", [] {
        TrainMultiPlayerManager* m = TrainMultiPlayerManager::Instance();
        // Throwing keeps a missing manager distinct from a manager whose speed list is empty.
        if (!m) throw Inspector::NoValue("no live instance for TrainMultiPlayerManager.inteligenceSpeeds");
        nlohmann::json out = nlohmann::json::array();
        // The values are copied into a new array, so the result is a snapshot and changing it does
        // not touch the manager's speeds.
        for (float v : m->inteligenceSpeeds) out.push_back(v);
        return out;
    });
    // Answers with the train's name, since an object pointer has no JSON form. No manager and no
    // opponent both read as null here, so a reader cannot tell which one is missing.
    Inspector::Register("TrainMultiPlayerManager.newPlayerObject2", [] {
        TrainMultiPlayerManager* m = TrainMultiPlayerManager::Instance();
        const tl::GameObject* train = m ? m->newPlayerObject2.get() : nullptr;
        return train ? nlohmann::json(train->name) : nlohmann::json(nullptr);
    });
    // The component to look for comes from the member pointer, while the owner text only forms the
    // path, so the two must be kept in step by hand if a class is renamed.
    OnOpponent("RaceOpponentDriver", "throttle", &RaceOpponentDriver::throttle);
    OnOpponent("RaceOpponentDriver", "braking", &RaceOpponentDriver::braking);
    OnOpponent("RaceOpponentDriver", "driving", &RaceOpponentDriver::driving);
    OnOpponent("RaceOpponentDriver", "throttleCap", &RaceOpponentDriver::throttleCap);
    OnOpponent("TrainCollisionMultiPlayerHandler", "isAI", &TrainCollisionMultiPlayerHandler::isAI);
    OnOpponent("TrainCollisionMultiPlayerHandler", "mb_IsStationTriggered", &TrainCollisionMultiPlayerHandler::mb_IsStationTriggered);
}
