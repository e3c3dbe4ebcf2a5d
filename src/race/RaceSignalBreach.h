#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "race/RaceSignal.h"

// The breach zone of a race signal: the train that enters it while its light is red has run
// the signal.
class RaceSignalBreach : public tl::Component {
public:
    tl::Ref<RaceSignal> signal;
};
