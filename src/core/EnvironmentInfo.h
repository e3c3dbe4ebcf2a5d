#pragma once

#include <memory>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Material;
}

// One look of the menu scene. Only the sky is used.
struct EnvironmentInfo {
    tl::Ref<tl::GameObject> environmentObject;
    tl::Ref<tl::GameObject> particleEffect;
    std::shared_ptr<tl::Material> skyBox;
};
