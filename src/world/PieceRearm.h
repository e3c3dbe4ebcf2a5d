#pragma once

struct TrackInfo;
class AIWayPointMovement;
class OnTriggerFunctionalities;
class TrainSignalHandler;
namespace tl {
class WaypointMover;
}

// How each kind of thing along an endless piece is made as new when the piece is used
// again. One hook per kind, so that the kind's own component can take the work over as it
// grows (the gate's lamps and bell, a train's wheels) without the piece knowing.
namespace PieceRearm {

// Back on the normal route, its offer zone switched on again.
void Junction(TrackInfo& junction);
// Armed, with both arms raised at once.
void Gate(OnTriggerFunctionalities& gate);
// A road vehicle or a person crossing: back at the start of the road, waiting.
void Traffic(tl::WaypointMover& mover);
// Back at its first waypoint, waiting.
void AiTrain(AIWayPointMovement& train);
// Red, with every zone armed.
void Signal(TrainSignalHandler& signal);

// The x angle of a raised gate arm.
constexpr float kGateRaisedAngle = 310.0f;

}  // namespace PieceRearm
