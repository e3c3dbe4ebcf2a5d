#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameEnumerations.h"
#include "platform/input/Touch.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "train/TrainControls.h"

class LevelScoring;
class LevelScreen;
class LevelTutorial;
namespace tl {
class Component;
class Image;
class Rigidbody;
class Slider;
}  // namespace tl

// The driver's controls: the throttle slider turned into the demand the train follows, the
// track switch on offer and the slider that takes it, the immediate stop and the reverse run
// after a crash, the horn and the lights.
class DrivingControls : public TrainControls {
public:
    // The brake button applies and releases the brake for an immediate stop.
    static inline tl::Signal<> BrakeForImmediateStop;

    DrivingControls(tl::Component& host, LevelScreen& screen, LevelTutorial& tutorial, LevelScoring& scoring)
        : host_(host), screen_(screen), tutorial_(tutorial), scoring_(scoring) {}

    float f_StartYPos = 0.0f;
    float f_CurrentYPos = 0.0f;
    // Throttle and track-switch sliders.
    tl::Ref<tl::Slider> _gAccelSlider;
    tl::Ref<tl::Slider> _gDirectionChangeSlider;
    glm::vec3 _AccelInputPos{0.0f};
    bool mb_IsGameStarted = false;
    bool mb_IsTouchHasTexture = false;
    bool isLightsOn = false;
    float yLowerLimitOfAccel = 0.1f;
    float yHigherLimitOfAccel = 0.35f;
    bool isHold = false;
    glm::vec3 StartTouchPos{0.0f};
    glm::vec3 CurrectTouchPos{0.0f};
    float xLowerLimitOfDirectionChange = 0.05f;
    float xHigherLimitOfDirectionChange = 0.23f;
    // Inside a horn zone: the horn earns XP.
    bool mb_HornEnabled = false;
    tl::Ref<tl::Image> _gHornImg;
    // The track switch on offer, and the index of the level's next switch.
    eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    int mi_DirectionChangeArrayVal = 0;
    // Bodies frozen by an immediate stop (they accumulate; the list is never cleared).
    std::vector<tl::Ref<tl::Rigidbody>> allrigidBodies;
    std::vector<tl::Ref<tl::Rigidbody>> selectedBodies;

    // Reads the throttle (touches themselves are not used).
    void TouchHandler();
    void OnAccelerometerSlider();
    void OnAccelSliderClick();
    void CheckForInputs(glm::vec2 position, tl::TouchPhase phase);
    void OnDirectionChangeSlider();
    // Every frame: the switch slider shows only while a switch is on offer, the offered
    // side's label blinking; the first offer a player ever gets also shows the switch hint.
    void ShowSwitchOffer();
    void OnDirectionChnageSliderClick();
    void CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection, bool fromAI);
    void ChangeAIDirection(eDIRECTION_TO_CHANGE dir);
    void ResetDirectionChangeValue(eDIRECTION_TO_CHANGE direction);
    // The next piece of the endless line: its junctions count from its first.
    void RequestToResetDirectionChangeValue();
    void RequestToSwipe();
    void StopTrainImediatly();
    void TakeReverseDirection();
    void ChangeToNormalDirection();
    void freezeRigidBodies();
    void UnFreezeRigidBodies();
    // The horn button is held this frame.
    void OnHornClick();
    void OnResetHornBool(bool isEnable);
    void OnLightClick();

private:
    void SwitchTaken();

    // The offer the screen shows now.
    eDIRECTION_TO_CHANGE shownOffer_ = eDIRECTION_TO_CHANGE::None;
    bool switchShownOnce_ = false;

    tl::Component& host_;
    LevelScreen& screen_;
    LevelTutorial& tutorial_;
    LevelScoring& scoring_;
};
