#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// The level scene's button dispatcher and the travel-direction flags. The flags outlive the
// scene; each level's creation resets them.
class LevelEnabler : public tl::Component {
public:
    // The level's instance.
    static inline tl::Ref<LevelEnabler> mee;
    // 1: the player's train runs forward; -1: backwards.
    static inline int TrainDirection = 1;
    // Set once the speed read-out shows 0 while running backwards.
    static inline bool ReverseDone = false;
    static inline bool SharedDone = false;
};
