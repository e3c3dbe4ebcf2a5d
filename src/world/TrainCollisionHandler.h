#pragma once

#include <string>

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class TriggerPropertiesForTrain;

// Sits on the train's parts. The engine's handler (IsEngine) hears every zone the engine
// enters or leaves and hands it to whoever owns its effect: speed limits, horn zones,
// junction offers, station stops, signals, fixed cameras, tunnels, weather and the starts of
// the traffic. Every handler of the player's train turns contact with an obstacle into a
// crash. In the race the opponent's train carries handlers too: its station-stop zone ends
// the race and its signal alerts stop it for a while.
class TrainCollisionHandler : public tl::Component {
public:
    // The handler that started last; stations are re-armed through it.
    static inline tl::Ref<TrainCollisionHandler> mee;
    // The last station-stop zone left (and switched off).
    static inline tl::Ref<tl::Collider> finalStopCol;
    // The obstacle collider switched off at the last crash.
    static inline tl::Ref<tl::Collider> disabledCollider;
    // The collider of the computer-driven train hit at the last crash, if any.
    static inline tl::Ref<tl::Collider> AiMovingTrainCollider;

    // Only the engine's handler reacts to zones.
    bool IsEngine = false;
    // The engine is inside a station-stop zone.
    bool mb_IsStationTriggered = false;
    // The zone last entered or left.
    tl::Ref<TriggerPropertiesForTrain> _TriggerScript;
    // The station-stop zone the engine is in.
    tl::Ref<tl::Collider> _cCollider;
    // Tag of things the train crashes into.
    std::string _sObstacleTag = "Obstacle";
    // Template of the crash effect (empty: no effect).
    std::string _Particle = "CrashBurst";
    // The opponent's last roll at a junction.
    int chancesToFail = 0;

    // How long the race opponent waits at a signal.
    static constexpr float kSignalWaitSeconds = 10.0f;

    void Start() override;
    void OnTriggerEnter(tl::Collider* other) override;
    void OnTriggerExit(tl::Collider* other) override;
    void OnCollisionEnter(const tl::Collision& collision) override;

    // Switches the station-stop zone off, so that it cannot fire again.
    void DisableCollider();
    // Switches it on again, and the last stop zone left, so that a station the train backed
    // out of can be stopped at again.
    void EnableCollider();
    // The level is lost: state LevelFailed, then the level controller decides the pop-up.
    static void lFailCall();
    // The race opponent's reaction to a zone.
    void AiCheck(TriggerPropertiesForTrain* zone);
    // The opponent drives on after waiting at a signal.
    void ApplySpeetoAI();

private:
    // This handler sits on the race opponent's train.
    bool OnOpponent() const;
};
