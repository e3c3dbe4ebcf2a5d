#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The level's sounds. The horn button starts and stops the horn through it.
class SoundController : public tl::Component, public tl::LazySingleton<SoundController> {
public:
    void StartHorn();
    void StopHorn();
};
