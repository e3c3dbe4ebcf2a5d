#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The race controller. The train spawner hands it the player's train.
class TrainMultiPlayerManager : public tl::Component, public tl::LazySingleton<TrainMultiPlayerManager> {
public:
    // The player's train.
    tl::Ref<tl::GameObject> newPlayerObject;
    // The opponent's train.
    tl::Ref<tl::GameObject> newPlayerObject2;
    // The opponent's throttle for each strength level, and its strength level.
    std::array<float, 5> inteligenceSpeeds{0.5f, 0.7f, 1.0f, 1.0f, 1.0f};
    int inteligenceLevel = 1;
};
