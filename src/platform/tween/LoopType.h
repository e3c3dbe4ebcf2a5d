#pragma once

#include "platform/scene/EnumNames.h"

namespace tl {

// How a tween repeats: Once plays one pass and stops; Restart jumps back to the start after
// each pass; PingPong plays the next pass backwards (there, then back).
enum class LoopType { Once, Restart, PingPong };

}  // namespace tl

TL_ENUM_NAMES(tl::LoopType, {tl::LoopType::Once, "Once"}, {tl::LoopType::Restart, "Restart"},
              {tl::LoopType::PingPong, "PingPong"})
