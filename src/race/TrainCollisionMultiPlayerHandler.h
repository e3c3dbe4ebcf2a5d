#pragma once

#include "platform/scene/Component.h"

// The race opponent's own collision handler. Only the computer-driven train carries one, so
// its presence (with isAI) marks the train that follows the opponent's throttle and brake.
class TrainCollisionMultiPlayerHandler : public tl::Component {
public:
    bool isAI = false;
};
