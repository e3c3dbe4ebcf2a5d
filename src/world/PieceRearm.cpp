/*
 * Forwards each kind of part to the reset its own component provides, so PatternScript's loop
 * needs no knowledge of how they work. References must be to live objects; the caller tests its
 * handles first.
 */
#include "world/PieceRearm.h"

#include "core/TrackInfo.h"
#include "platform/tween/Tween.h"
#include "platform/tween/WaypointMover.h"
#include "world/AIWayPointMovement.h"
#include "world/OnTriggerFunctionalities.h"
#include "world/TrackChangeHandler.h"
#include "world/TrainSignalHandler.h"

namespace PieceRearm {

void Junction(TrackInfo& junction) {
    // Handler and offer zone are tested separately: a junction lacking one still gets the other
    // restored.
    if (TrackChangeHandler* handler = junction.trackChanger.get()) handler->OnResetChangeTrack();
    if (tl::GameObject* offer = junction.startCollider.get()) offer->SetActive(true);
}

void Gate(OnTriggerFunctionalities& gate) {
    // The gate's own reset: armed, arms raised at once, lamps and bell off.
    gate.OnHornReset();
}

void Traffic(tl::WaypointMover& mover) { mover.ResetToStart(); }

void AiTrain(AIWayPointMovement& train) { train.OnRequestToSetInitialPosition(); }

void Signal(TrainSignalHandler& signal) { signal.AITrainSignalReset(); }

}  // namespace PieceRearm
