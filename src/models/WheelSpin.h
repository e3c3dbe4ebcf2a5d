#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {

// Turns the wheels of something moved by code (a computer-driven train, a road vehicle) by
// how far it has travelled along its own heading since the last frame: each wheel about its
// own X axis by the distance over its radius, backwards when it backs.
class WheelSpin : public Component {
public:
    struct Wheel {
        Ref<GameObject> object;
        float radius = 0.4f;
    };
    std::vector<Wheel> wheels;

    // Every object below `root` whose name starts with `prefix` becomes a wheel of `radius`;
    // nothing is attached when there is none.
    static WheelSpin* AttachTo(GameObject* root, const char* prefix, float radius);

    void LateUpdate() override;

    // Metres travelled forwards so far (less what was travelled backwards).
    float travelled() const { return travelled_; }

private:
    glm::vec3 last_{0.0f};
    bool placed_ = false;
    float travelled_ = 0.0f;
};

}  // namespace tl
