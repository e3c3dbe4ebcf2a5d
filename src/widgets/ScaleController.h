#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace tl {
class Transform;
}

// The axis a fitting component stretches.
enum class CURRENT_AXIS : int32_t { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };
TL_ENUM_NAMES(CURRENT_AXIS, {CURRENT_AXIS::X_AXIS, "X_AXIS"}, {CURRENT_AXIS::Y_AXIS, "Y_AXIS"},
              {CURRENT_AXIS::Z_AXIS, "Z_AXIS"})

// The fitting rule for objects that must stretch with the screen's shape.
class ScaleController {
public:
    // The local scale on `axis` becomes screen width / screen height; the other two stay.
    // Another axis value changes nothing, and neither does a screen without height.
    static void FitToScreenRatio(tl::Transform& transform, CURRENT_AXIS axis);
};
