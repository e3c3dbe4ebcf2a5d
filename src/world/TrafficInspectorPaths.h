#pragma once

// Inspector paths of the traffic, for the automation driver and tests, each answering every
// live one by its object's name:
//   "AIWayPointMovement.trains"       position, waypointID, mb_IsStart, mf_Speed, atLastWaypoint
//   "OnTriggerFunctionalities.gates"  mTriggerState, armAngle, closedShare, warning, lampsLit
//   "GateWaitingVehicle.vehicles"     position, waiting
void RegisterTrafficInspectorPaths();
