#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace tl {
struct Collision;
}
class RaceSignal;

// The race's own handler of a train. The computer-driven opponent carries it on its root
// object (with isAI), which is how the motion model and the wheels tell that train apart; the
// player's train has one on a child object of its own, so that its race signals and its touch
// of the finish count too. The train's parts hand it what they meet (RaceContactRelay): the
// zones its engine enters and leaves, and what its bodies run into. Nothing here acts before
// the opponent exists.
class TrainCollisionMultiPlayerHandler : public tl::Component {
public:
    // Only a handler with this flag reacts to zones.
    bool IsEngine = true;
    // Inside a station-stop zone.
    bool mb_IsStationTriggered = false;
    // The zone last entered or left.
    tl::Ref<tl::Collider> _TriggerScript;
    // The station-stop zone the train is in.
    tl::Ref<tl::Collider> _cCollider;
    // True for the computer-driven opponent.
    bool isAI = false;
    // Template of the crash effect.
    std::string _Particle = "CrashBurst";
    // The train this handler speaks for (its root object).
    tl::Ref<tl::GameObject> train;

    void OnZoneEnter(tl::Collider* zone);
    void OnZoneExit(tl::Collider* zone);
    void OnContact(const tl::Collision& collision);

    // Red now, green after `signalDelay` seconds of game time.
    tl::Routine ieRequestToSignal(tl::Ref<RaceSignal> signal, float signalDelay);
    void CreateParticleOnCollision(const glm::vec3& position);

private:
    void PlayerWins();
    void PlayerLoses();
};
