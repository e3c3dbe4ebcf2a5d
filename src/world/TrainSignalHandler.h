#pragma once

#include <array>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Collider;
}

// A light signal beside the track. It turns red when a train enters its alert zone and
// green again when the traffic it protects has passed (AITrainSignalHandler) or, in the race,
// after a fixed wait. Turning green switches the breach zone off, so only a train that passes
// the signal while it is still red has broken it.
//
// The signal object carries a box collider: that is the alert zone the trains' handlers
// react to; they find this component on the object of the zone they entered.
class TrainSignalHandler : public tl::Component {
public:
    e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
    // Element 0: the red glow; element 1: the green glow.
    std::array<tl::Ref<tl::GameObject>, 2> SignalEffect;
    // The lamps.
    tl::Ref<tl::GameObject> mg_signalRed;
    tl::Ref<tl::GameObject> mg_signalGreen;
    // The alert zone ahead of the signal, and the breach zone at it.
    tl::Ref<tl::Collider> _trainAlertEntryCollider;
    tl::Ref<tl::Collider> _trainAlertExitCollider;
    // The release zone of the linked AITrainSignalHandler.
    tl::Ref<tl::Collider> AISignalCollider;
    // In the race: seconds from red to green.
    float multiplayerSignalTime = 0.0f;

    void Start() override;

    // A train entered the alert zone.
    void SetSignalToRed();
    // The protected traffic has passed (or the race's wait is over).
    void SetSignalToGreen();
    // An endless track piece is used again: red with both lamps dark, every zone armed.
    void AITrainSignalReset();
    // The same as SetSignalToRed.
    void OnTrainPassedToGreenSignal();

    // Seconds from turning green until both glows go dark.
    static constexpr float kEffectSeconds = 5.0f;

private:
    void SetEffects(bool red, bool green);
    void SetLamps(bool red, bool green);
};
