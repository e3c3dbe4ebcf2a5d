#pragma once

#include <string>

#include "platform/scene/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace tl {

// A picture in a rectangle. `sprite` names an image of the game's assets, or a file when it
// starts with "file://" (downloaded pictures); empty draws a plain rectangle in the colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 = from the left, 1 = from the right; vertical: 0 = from the bottom,
    // 1 = from the top; radial: the starting edge (0 bottom, 1 right, 2 top, 3 left).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // The drawn part of a Filled image; read through fill(), which keeps it in 0..1.
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    float fill() const;
};

}  // namespace tl

TL_ENUM_NAMES(tl::Image::Type, {tl::Image::Type::Simple, "Simple"}, {tl::Image::Type::Sliced, "Sliced"},
              {tl::Image::Type::Tiled, "Tiled"}, {tl::Image::Type::Filled, "Filled"})
TL_ENUM_NAMES(tl::Image::FillMethod, {tl::Image::FillMethod::Horizontal, "Horizontal"},
              {tl::Image::FillMethod::Vertical, "Vertical"}, {tl::Image::FillMethod::Radial90, "Radial90"},
              {tl::Image::FillMethod::Radial180, "Radial180"}, {tl::Image::FillMethod::Radial360, "Radial360"})
