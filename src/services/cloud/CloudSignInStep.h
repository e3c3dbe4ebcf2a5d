#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace tl {
class GameObject;
}

// The start-up's cloud save, in "BaseScene" when a cloud folder is set: signs in to the games
// service for the cloud save and passes the run on to `NextScene` once the cloud save has
// handed over. Without a connection it passes on at once (the cloud save waits for the next
// start), and it never waits longer than `patience` seconds, whatever the services do.
class CloudSignInStep : public tl::Component {
public:
    std::string NextScene;
    double patience = 10.0;  // unscaled seconds
    // What comes after the cloud save, in place of loading `NextScene` (the start-up ad screen).
    std::function<void()> Then;

    // Puts the step on `host` when a cloud folder is set; false (nothing added) otherwise.
    static bool AddTo(tl::GameObject* host, const std::string& nextScene);

    void Start() override;
    void Update() override;

private:
    void PassOn();
    double startedAt_ = 0.0;
    bool signedIn_ = false;
    bool passed_ = false;
};
