#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

namespace tl {

// A text label standing in the 3D world (not on a canvas): drawn at its object's transform,
// facing the object's forward axis, `characterSize` world units per font-size unit / 10.
// It draws while the component is enabled and its object active.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    std::string font;
    Color color = Color::white();
    int fontSize = 0;  // 0: the font's own size
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Alignment alignment = Alignment::Left;
    FontStyle fontStyle = FontStyle::Normal;
};

}  // namespace tl

TL_ENUM_NAMES(tl::TextMesh::Alignment, {tl::TextMesh::Alignment::Left, "Left"},
              {tl::TextMesh::Alignment::Center, "Center"}, {tl::TextMesh::Alignment::Right, "Right"})
