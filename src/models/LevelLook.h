#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace tl {

// What an object of a level scene should look like: the scene builder places objects and
// marks each one that needs a model with its look; whoever draws the world gives it one.
// Kinds are "<group>.<name>": "scenery.tree", "vehicle.car", "train.freight", "figure",
// "platform", "track.ballast", "signal.light", "gate.arm", "theme.plains" and so on.
class LevelLook : public Component {
public:
    std::string kind;
    // The size the model should fill, in metres (width, height, length); 0 where free.
    glm::vec3 size{0.0f};
    // A variant: the figure number, the number of cars, ...
    int variant = 0;

    // Called for every look as the scene is built (after its object is placed), when set.
    using Builder = std::function<void(GameObject* object, const LevelLook& look)>;
    static void SetBuilder(Builder builder);
    static const Builder& builder();
};

}  // namespace tl
