#pragma once

#include <array>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Collider;
}

// A semaphore: a signal with a rotating arm and a timer of its own. Once red with its timer
// running it clears by itself after mf_TargetTime seconds of game time, raising the arm and
// switching its breach zone off. Its scene settings (the starting aspect, and a timer already
// running at load) are what drive it.
class TrainSignalController : public tl::Component {
public:
    // The arm; its local X rotation shows the aspect.
    tl::Ref<tl::GameObject> mg_signalIndicator;
    e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
    // Seconds counted since the signal went red, and after how many it clears.
    float mf_Timer = 0.0f;
    float mf_TargetTime = 100.0f;
    // The red timer runs.
    bool mb_IsEnableUpdate = false;
    // Element 0: the red glow; element 1: the green glow.
    std::array<tl::Ref<tl::GameObject>, 2> SignalEffect;
    // Arm angles (degrees about local X) for the starting aspect.
    float f_AngelRed = 0.0f;
    float f_AngleGreen = 90.0f;
    float f_AngleYellow = 45.0f;
    // The breach zone, switched off when the semaphore clears.
    tl::Ref<tl::Collider> _trainAlertExitCollider;

    void Start() override;
    void Update() override;

    void SetSignaltoRed();
    void SetSignaltoGreen();
    // The green glow goes dark (5 s after the semaphore cleared).
    void disableEffect();

    static constexpr float kArmSeconds = 0.5f;
    static constexpr float kEffectSeconds = 5.0f;

private:
    void MoveArm(float angle);
    void SetEffects(bool red, bool green);
};
