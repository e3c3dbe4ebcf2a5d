#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// Opens the star rate pop-up over the screen of the moment. Lives on the services object; the
// pop-up itself belongs to the scene it was opened in and goes with it.
class RatePopHandler : public tl::Component, public tl::LazySingleton<RatePopHandler> {
public:
    tl::Ref<tl::GameObject> RatePopObj;

    // The handler on the services object "PluginManager" (added there on first use), or
    // nothing when there is no services object.
    static RatePopHandler* EnsureCreated();

    void Awake() override;
    // Opens the pop-up when the rate invitation belongs after this level (see
    // RateAndShare::RateInvitedAt). Answers whether it opened.
    bool ShowRatePopUp(int level);
    // `next` runs once when the open pop-up closes (at once when none is open).
    void WhenClosed(std::function<void()> next);
};
