#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace tl {

// A whole texture in a rectangle: `texture` is an asset name or a "file://" path (downloaded
// pictures); `uvRect` picks the part of the texture shown.
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace tl
