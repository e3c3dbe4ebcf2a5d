#pragma once

#include "platform/scene/Signal.h"

// The driver's demands that the trains follow: the player's throttle and brake, the race
// opponent's, and whether the player's train is backing away after a crash (when a stop at a
// station does not count). The level's driving controls keep them; the motion model and the
// wheels read them here without knowing the level. Outside a level there are none, and the
// trains neither drive nor brake.
struct TrainControls : tl::Provided<TrainControls> {
    // Throttle demand: the slider's value, 1 while reversing, 0 or -1 while braking.
    float f_DiffInSpeed = 0.0f;
    // Throttle of the computer-driven race opponent.
    float f_DiffInSpeed_AI = 0.0f;
    // Brake engaged (player / race opponent).
    bool mb_IsBreak = false;
    bool mb_IsAIBreak = false;
    // A reverse run after a crash is under way.
    bool isReverse = false;
};
