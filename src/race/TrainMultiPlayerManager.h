#pragma once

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
};
