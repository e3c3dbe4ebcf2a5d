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
    if (TrackChangeHandler* handler = junction.trackChanger.get()) handler->OnResetChangeTrack();
    if (tl::GameObject* offer = junction.startCollider.get()) offer->SetActive(true);
}

void Gate(OnTriggerFunctionalities& gate) {
    gate.mTriggerState = eTRIGGER_STATE::HornGateClose;
    for (auto& arm : gate._ArrayOfGameObjects) {
        tl::GameObject* g = arm.get();
        if (!g) continue;
        // A closing still under way must not carry on after the jump.
        tl::Tween::Cancel(g);
        glm::vec3 angles = g->transform().localEulerAngles();
        angles.x = kGateRaisedAngle;
        g->transform().SetLocalEulerAngles(angles);
    }
}

void Traffic(tl::WaypointMover& mover) { mover.ResetToStart(); }

void AiTrain(AIWayPointMovement& train) { train.OnRequestToSetInitialPosition(); }

void Signal(TrainSignalHandler& signal) { signal.AITrainSignalReset(); }

}  // namespace PieceRearm
