#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Text.h"

namespace tl {

class Font;

// Lays a label's text out in its box the way interface designers expect: line breaks, word
// wrapping to the box's width (a word too wide for the box shrinks the text a little rather
// than break), a text too long for its box shrunk until it fits (down to kSmallestShrink of
// its size; translations run longer than the English a box was made for), lines that still do
// not fit the height dropped (the first one is always kept, so a box a little too small still
// says something), the nine anchors, and best fit (the largest size between two limits at
// which the text fits). Works without a graphics
// device, so layouts can be checked in headless tests.
class TextLayout {
public:
    // A word too wide for its box, or a text too long for it, shrinks the text, down to this
    // share of its size, before it is cut.
    static constexpr float kSmallestShrink = 0.5f;

    struct Settings {
        float pixelSize = 14.0f;  // the text size on the screen
        glm::vec2 box{100.0f, 20.0f};  // the box's size on the screen
        TextAnchor anchor = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float lineSpacing = 1.0f;
        bool bestFit = false;
        float minSize = 10.0f;  // best-fit limits, on the screen
        float maxSize = 40.0f;
    };
    struct Line {
        std::string text;
        glm::vec2 origin{0.0f};  // the start of the baseline, from the box's bottom-left corner
        float width = 0.0f;
    };
    struct Result {
        float pixelSize = 0.0f;
        std::vector<Line> lines;
    };

    static Result Layout(Font& font, std::string_view text, const Settings& settings);
    // Rich-text tags (<b>, <color=...>, <size=...> and their closings) removed.
    static std::string StripTags(std::string_view text);
    // The text broken into lines no wider than `width` (at word boundaries where there are any).
    static std::vector<std::string> Wrap(Font& font, std::string_view text, float pixelSize, float width, bool wrap);
};

}  // namespace tl
