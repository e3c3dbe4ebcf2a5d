#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "world/AIWayPointMovement.h"

// On a start zone: sets its computer-driven train going.
class TrainAIEnableOnTrigger : public tl::Component {
public:
    tl::Ref<AIWayPointMovement> _TrainAIScript;

    void OnTriggerToEnableAIMovement() {
        if (AIWayPointMovement* train = _TrainAIScript.get()) train->mb_IsStart = true;
    }
};
