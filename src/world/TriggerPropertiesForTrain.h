#pragma once

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"

// What a trigger zone along the line means to the train that enters it. The engine's
// collision handler reads it and dispatches on the kind.
class TriggerPropertiesForTrain : public tl::Component {
public:
    eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
    // SpeedLimiter zones: the new limit in displayed-speed units.
    int SpeedLimit = 0;
    // Junction zones: the swipe that throws the junction ahead.
    eDIRECTION_TO_CHANGE mDirection = eDIRECTION_TO_CHANGE::None;
    // Junction zones: ask for mFakeDirection instead of mDirection.
    bool mb_IsFakeDirectionAvalaiable = false;
    eDIRECTION_TO_CHANGE mFakeDirection = eDIRECTION_TO_CHANGE::None;

    // The radius of the ball that replaces a junction offer zone's box.
    static constexpr float kOfferZoneRadius = 1.5f;

    // A junction offer zone trades its box for a small ball, so that the offer fires at one
    // point of the approach however the box was drawn.
    void Start() override;
};
