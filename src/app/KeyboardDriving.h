#pragma once

#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace tl {

// Lets a desktop player drive with the keyboard. Keys work the on-screen controls exactly as a
// finger would: a held key holds the control down (the brake brakes and the horn sounds while
// the key is held), a tapped key presses and releases it, and the throttle and switch keys
// move their sliders. A control that is hidden, switched off, not interactable or covered (a
// pop-up on show covers everything behind it) ignores its key, just as it ignores a finger. Escape is the phone's back key by itself (see Input).
//
//   W / Up      throttle up (while held)        S / Down    throttle down (while held)
//   Space       brake (while held)              H           horn (while held)
//   R           forward / reverse               C           camera view
//   L           head-lights                     P           pause / resume
//   Q / Left    switch to the left track        E / Right   switch to the right track
//   Return      the door button, hint or pop-up button on show
class KeyboardDriving {
public:
    // How far the throttle moves per second of a held key, as a share of its range.
    static constexpr float kThrottleRate = 0.6f;

    // The controls, by the names the level scenes give them.
    static constexpr const char* kThrottle = "Accelerometer";
    static constexpr const char* kSwitch = "DirectionChangeSlider";
    static constexpr const char* kBrake = "Halt";
    static constexpr const char* kHorn = "Horn";
    static constexpr const char* kDirection = "Reverse";
    static constexpr const char* kCamera = "CameraButton";
    static constexpr const char* kLights = "Light";
    static constexpr const char* kPause = "PauseButton";
    static constexpr const char* kResume = "Resume";
    // The driving controls' canvas.
    static constexpr const char* kDrivingControls = "GamePlayUICanvas";
    // What Return presses, first found first.
    static const std::vector<std::string>& ConfirmButtons();

    // Adds the keyboard to every frame (once); the window does it.
    static void Install();
    // One frame's keys (the installed hook calls it after the frame's input is applied).
    static void Step();
    // Lets go of every control a key holds.
    static void ReleaseAll();
};

}  // namespace tl
