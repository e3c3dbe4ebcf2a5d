#pragma once

#include <array>
#include <memory>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {
class Material;
}
class TriggerPropertiesForTrain;

// The arrow sign on a junction's approach: three arrows (none, left, right), all unlit but
// the one the offer zone on the same object asks the player to swipe, which stands out a
// little towards the track and blinks between two colours.
class TrackChangerIndicator : public tl::Component {
public:
    // The zone description on the same object, taken at the first tick.
    TriggerPropertiesForTrain* _script = nullptr;
    // Element 0 for None, 1 for Left, 2 for Right.
    std::array<tl::Ref<tl::GameObject>, 3> _PathIndicator;
    std::array<std::shared_ptr<tl::Material>, 3> _RedMaterial;
    std::array<std::shared_ptr<tl::Material>, 3> _GreenMaterial;
    // The lit arrow's own material, whose colour blinks.
    std::shared_ptr<tl::Material> _MaterialForEnabled;
    glm::vec4 _color1{1.0f};
    glm::vec4 _color2{1.0f};
    int colorTag = 0;
    float f_timer = 0.0f;
    float f_Targettimer = 0.5f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Gives every renderer of `arrow` and below `material`.
    static void Paint(tl::GameObject* arrow, const std::shared_ptr<tl::Material>& material);
};
