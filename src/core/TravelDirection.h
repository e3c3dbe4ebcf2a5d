#pragma once

// Which way the player's train travels. The train, the zones along the line and the level all
// read it; the level scene's dispatcher gives it the names the level uses
// (LevelEnabler::TrainDirection, LevelEnabler::ReverseDone). The values outlive the scene.
struct TravelDirection {
    TravelDirection() = delete;

    // 1: forward; -1: backwards.
    static inline int TrainDirection = 1;
    // Set once the speed read-out shows 0 while running backwards.
    static inline bool ReverseDone = false;
};
