#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"

// The door buttons of a level that starts at a station: element 0 opens the doors
// ("DoorOpen"), element 1 closes them ("DoorClose"); either may carry a sound that plays
// when it is pressed. A level whose handler ticks boards its passengers and sets off by
// itself at its first tick; a level that keeps it switched off starts with the buttons.
class CatchTrainHandler : public tl::Component, public tl::LazySingleton<CatchTrainHandler> {
public:
    std::vector<tl::Ref<tl::GameObject>> btnDoor;

    // Raised at the first tick, once the doors open: the level boards the passengers and sets
    // off.
    static inline tl::Signal<> AutomaticStart;

    void Start() override;
};
