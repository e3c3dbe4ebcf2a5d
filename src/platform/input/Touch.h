#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/EnumNames.h"

namespace tl {

// The life of one finger on the screen, as a phone reports it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the left mouse button, which acts as a finger) during the current frame.
// Positions are screen pixels from the bottom-left corner, y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    glm::vec2 rawPosition{0.0f};    // where the finger first came down
    int tapCount = 1;
};

}  // namespace tl

TL_ENUM_NAMES(tl::TouchPhase, {tl::TouchPhase::Began, "Began"}, {tl::TouchPhase::Moved, "Moved"},
              {tl::TouchPhase::Stationary, "Stationary"}, {tl::TouchPhase::Ended, "Ended"},
              {tl::TouchPhase::Canceled, "Canceled"})
