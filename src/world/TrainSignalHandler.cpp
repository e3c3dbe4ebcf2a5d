/*
 * Keeps a light signal's aspect, glows, lamps and zones in step. Red and green set the aspect
 * together with both pairs of objects, and green also opens the breach zone and books a delayed
 * call that darkens the glows. The lamps stay lit after that call. Unset objects and colliders are
 * skipped.
 */
#include "world/TrainSignalHandler.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {

void SetActive(const tl::Ref<tl::GameObject>& object, bool active) {
    if (tl::GameObject* g = object.get()) g->SetActive(active);
}

void SwitchZone(const tl::Ref<tl::Collider>& collider, bool enabled) {
    if (tl::Collider* c = collider.get()) c->SetEnabled(enabled);
}

}  // namespace

void TrainSignalHandler::Start() {
    SetEffects(false, false);
    // Other starting aspects leave the lamps as the scene has them.
    if (mCurrentSignal == e_TRAIN_SIGNAL::Red) SetLamps(true, false);
}

// Leaves the zones as they are; AITrainSignalReset is what arms the breach zone again.
void TrainSignalHandler::SetSignalToRed() {
    mCurrentSignal = e_TRAIN_SIGNAL::Red;
    SetEffects(true, false);
    SetLamps(true, false);
}

void TrainSignalHandler::OnTrainPassedToGreenSignal() { SetSignalToRed(); }

void TrainSignalHandler::SetSignalToGreen() {
    // The train may pass now.
    SwitchZone(_trainAlertExitCollider, false);
    mCurrentSignal = e_TRAIN_SIGNAL::Green;
    SetEffects(false, true);
    SetLamps(false, true);
    // A second release starts the glow's time again.
    CancelInvoke("DisableEffects");
    // The name given here is the key that CancelInvoke uses, so the two strings must match.
    Invoke("DisableEffects", kEffectSeconds, [this] { SetEffects(false, false); });
}

void TrainSignalHandler::AITrainSignalReset() {
    mCurrentSignal = e_TRAIN_SIGNAL::Red;
    SetEffects(false, false);
    SetLamps(false, false);
    SwitchZone(_trainAlertExitCollider, true);
    SwitchZone(_trainAlertEntryCollider, true);
    SwitchZone(AISignalCollider, true);
    // The box on the signal object itself is looked up separately, since it need not be one of the
    // linked colliders.
    if (auto* own = GetComponent<tl::BoxCollider>()) own->SetEnabled(true);
}

void TrainSignalHandler::SetEffects(bool red, bool green) {
    SetActive(SignalEffect[0], red);
    SetActive(SignalEffect[1], green);
}

void TrainSignalHandler::SetLamps(bool red, bool green) {
    SetActive(mg_signalRed, red);
    SetActive(mg_signalGreen, green);
}
