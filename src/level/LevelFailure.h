#pragma once

#include <string>

#include "platform/scene/Routine.h"

class DrivingControls;
class LevelCameras;
class LevelPause;
class LevelScoring;
class LevelScreen;
namespace tl {
class Component;
class GameObject;
}  // namespace tl

// Losing the level: a first crash offers a continue (a watched video backs the train away
// and lets it drive on); a second crash, the clock running out or a lost race fails the level,
// which still pays for the stars reached, and shows the level-failed pop-up with its counters.
class LevelFailure {
public:
    LevelFailure(tl::Component& host, LevelScreen& screen, LevelPause& pause, LevelScoring& scoring,
                 DrivingControls& controls, LevelCameras& cameras)
        : host_(host), screen_(screen), pause_(pause), scoring_(scoring), controls_(controls), cameras_(cameras) {}

    // Coins collected in this level (endless stations) and the distance; the fail pop-up
    // shows them.
    int InGameCoins = 0;
    float InGameDistance = 0.0f;
    // The level timer ran out.
    bool mb_isTimeUp = false;

    void OnLevelFailed();
    void OnLevelCrashed();
    void EnableLevelFailedPopUp();
    // A value tween on the controller's object from `from` to `to`, calling the operation
    // named `OnUpdateProcess` with the value at every step.
    void RequestToCounter(tl::GameObject* textObject, float from, float to, float time, float delay,
                          const std::string& OnUpdateProcess);
    void OnUpdateInGame(float value);
    void OnUpdateDistance(float value);
    void OnUpdateTotalCoin(float value);
    // The continue after a crash was paid for with a video.
    void VWatchedContinue();
    // A red race signal was passed.
    void OnSignalBrokeMP();
    tl::Routine ieRequestToFailLevel();

private:
    tl::Component& host_;
    LevelScreen& screen_;
    LevelPause& pause_;
    LevelScoring& scoring_;
    DrivingControls& controls_;
    LevelCameras& cameras_;
};
