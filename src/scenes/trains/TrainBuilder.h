#pragma once

#include "data/trains/TrainDescription.h"

namespace tl {
class GameObject;
}

// Builds a drivable train from its description. The object it returns (named after the
// template, tagged "TrainDriver") carries the rail vehicle, the motion model and the visible
// wheels; below it:
//
//   Engine                  the locomotive body (solid box), with
//     EngineTrigger         the engine's trigger probe at the nose (the zone handler)
//     EngineModel           its look, with the head lamps ("HeadLight L", "HeadLight R")
//                           and wheelsets
//     Wheel1 ... WheelN     the driven wheel bodies, front to back; the model's wheelsets
//                           (or plain pivots WheelModel<n> beyond them) turn with them
//     DriverView, FreeHandDriverView, FreeDoorView, BridgeView_1, TrainFullView,
//     TrainFrontView        the follow camera's anchors
//   Compartment1 ...        the carriage bodies (solid boxes, CarriageModel their look),
//                           each with two door openings
//                           a side (leaves DoorLF<n>, DoorLB<n>, DoorRF<n>, DoorRB<n>, one
//                           Doors record per opening, numbered along the train), a boarding
//                           point outside each opening (LeftDoorPoint<n>, RightDoorPoint<n>)
//                           and a saloon lamp
//
// The train's origin is at rail height under the middle of the engine, its front along +Z.
tl::GameObject* BuildTrain(const TrainDescription& description, tl::GameObject* parent = nullptr);
