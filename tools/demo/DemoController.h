#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Drives the demo scene: counts frames, switches the game state to play after half a
// second, and logs a tick every second from a routine.
class DemoController : public tl::Component, public tl::LazySingleton<DemoController> {
public:
    int frames = 0;
    int ticks = 0;
    float spinDegreesPerSecond = 90.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    tl::Routine Tick();
};
