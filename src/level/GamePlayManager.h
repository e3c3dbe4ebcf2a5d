#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The level controller. For now it holds the driver's throttle and brake values that the
// train reads, and the calls the train makes into it; the state machine, the controls and
// the station rules arrive with the level-play work.
class GamePlayManager : public tl::Component, public tl::LazySingleton<GamePlayManager> {
public:
    // Throttle demand of the player's train: the slider's value, 1 while reversing, 0 or -1
    // while braking.
    float f_DiffInSpeed = 0.0f;
    // Throttle of the computer-driven race opponent.
    float f_DiffInSpeed_AI = 0.0f;
    bool mb_IsBreak = false;
    bool mb_IsAIBreak = false;
    // A reverse run is under way.
    bool isReverse = false;

    // Shows a new speed limit on the driving screen.
    void SetSpeedLimit(int speedLimit);
    // The train has come to rest inside a station's stop zone (career levels).
    void OnStationStopLevelBase();
    // The same in endless mode.
    void OnStationStopEndless();
    // The horn button is held this frame.
    void OnHornClick();
};
