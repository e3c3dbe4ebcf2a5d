#pragma once

#include "platform/scene/Signal.h"

// The driver's demands that the trains follow: the player's throttle and brake, the race
// opponent's, and the player's train's crash: whether it crashed (the continue is on offer or
// under way) and whether it is backing away (when a stop at a station does not count). The level's driving controls keep them; the motion model and the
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
    // The crash pop-up was shown; cleared when the reverse run ends. The clock and the
    // brake wait meanwhile.
    bool levelCrashed = false;
};
