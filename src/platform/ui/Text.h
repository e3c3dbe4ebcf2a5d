#pragma once

#include <string>

#include "platform/scene/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace tl {

// Where text sits in its box.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text label on a canvas, laid out in its rectangle. `font` names a font of the assets
// (empty: the game's default font).
class Text : public Graphic {
public:
    Text() { color = Color(0.19607843f, 0.19607843f, 0.19607843f, 1.0f); }

    std::string text;
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size between the two limits at which the text fits its box.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

}  // namespace tl

TL_ENUM_NAMES(tl::TextAnchor, {tl::TextAnchor::UpperLeft, "UpperLeft"}, {tl::TextAnchor::UpperCenter, "UpperCenter"},
              {tl::TextAnchor::UpperRight, "UpperRight"}, {tl::TextAnchor::MiddleLeft, "MiddleLeft"},
              {tl::TextAnchor::MiddleCenter, "MiddleCenter"}, {tl::TextAnchor::MiddleRight, "MiddleRight"},
              {tl::TextAnchor::LowerLeft, "LowerLeft"}, {tl::TextAnchor::LowerCenter, "LowerCenter"},
              {tl::TextAnchor::LowerRight, "LowerRight"})
TL_ENUM_NAMES(tl::FontStyle, {tl::FontStyle::Normal, "Normal"}, {tl::FontStyle::Bold, "Bold"},
              {tl::FontStyle::Italic, "Italic"}, {tl::FontStyle::BoldAndItalic, "BoldAndItalic"})
