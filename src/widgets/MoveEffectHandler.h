#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"

// The side an element slides in from.
enum class eMOVE_MODE : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
TL_ENUM_NAMES(eMOVE_MODE, {eMOVE_MODE::Up, "Up"}, {eMOVE_MODE::Down, "Down"}, {eMOVE_MODE::Left, "Left"},
              {eMOVE_MODE::Right, "Right"})

// Slides its element in every time it is shown: from `defaultValue` world units above,
// below, left or right of where it rests, over `moveTime` seconds after `moveDelay`.
class MoveEffectHandler : public tl::Component {
public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up;
    float moveTime = 0.0f;
    float moveDelay = 0.0f;
    float defaultValue = 1000.0f;
    glm::vec3 _InitialPosition{0.0f};

    void OnEnable() override;
};
