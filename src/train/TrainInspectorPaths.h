#pragma once

// Registers the readable paths of the player's train: every field of TrainMovementScript
// (on its Instance) as "TrainMovementScript.<field>", every field of PointerHandler as
// "PointerHandler.<field>", and the engine body's position and wheel 0's velocity as
// "TrainMovementScript._EngineRigidBody.position" and
// "TrainMovementScript._WheelRigidBodys[0].velocity". Numbers, flags and vectors are also
// writable; references read as the referenced object's name (or null), lists as lists of
// names. Safe to call more than once.
void RegisterTrainInspectorPaths();
