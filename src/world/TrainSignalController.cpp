/*
 * Takes a semaphore from a timed red phase to green. Start poses the arm at once, without a tween,
 * while later changes turn it over kArmSeconds. Update counts only while mb_IsEnableUpdate is set,
 * and hands over to SetSignaltoGreen, which ends with a delayed call that darkens the green glow.
 */
#include "world/TrainSignalController.h"

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"

namespace {

void SetActive(const tl::Ref<tl::GameObject>& object, bool active) {
    if (tl::GameObject* g = object.get()) g->SetActive(active);
}

}  // namespace

void TrainSignalController::Start() {
    SetEffects(false, false);
    tl::GameObject* arm = mg_signalIndicator.get();
    if (!arm) return;
    float angle = f_AngelRed;
    if (mCurrentSignal == e_TRAIN_SIGNAL::Green) angle = f_AngleGreen;
    if (mCurrentSignal == e_TRAIN_SIGNAL::Yellow) angle = f_AngleYellow;
    arm->transform().SetLocalEulerAngles(glm::vec3(angle, 0.0f, 0.0f));
}

void TrainSignalController::Update() {
    if (!mb_IsEnableUpdate) return;
    mf_Timer += tl::Time::deltaTime();
    // With a target of 100 the first frame whose total passes 100 s clears the signal. Zeroing the
    // timer and dropping the flag makes this happen once per run.
    if (mf_Timer > mf_TargetTime) {
        mCurrentSignal = e_TRAIN_SIGNAL::Green;
        mf_Timer = 0.0f;
        mb_IsEnableUpdate = false;
        SetSignaltoGreen();
    }
}

void TrainSignalController::SetSignaltoRed() {
    MoveArm(0.0f);
    SetEffects(true, false);
    mb_IsEnableUpdate = true;
}

void TrainSignalController::SetSignaltoGreen() {
    if (tl::Collider* exit = _trainAlertExitCollider.get()) exit->SetEnabled(false);
    MoveArm(90.0f);
    SetEffects(false, true);
    Invoke("disableEffect", kEffectSeconds, [this] { disableEffect(); });
}

// Touches element 1 alone, so a red glow is not affected.
void TrainSignalController::disableEffect() { SetActive(SignalEffect[1], false); }

void TrainSignalController::MoveArm(float angle) {
    if (tl::GameObject* arm = mg_signalIndicator.get())
        tl::Tween::RotateLocal(arm, glm::vec3(angle, 0.0f, 0.0f), kArmSeconds).setEase(tl::Ease::Linear);
}

void TrainSignalController::SetEffects(bool red, bool green) {
    SetActive(SignalEffect[0], red);
    SetActive(SignalEffect[1], green);
}
