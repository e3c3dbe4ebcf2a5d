/*
 * Lays out short texts in boxes of chosen sizes and checks the lines that come back: their text,
 * width, origin and the pixel size finally used. Positions are measured from the box's lower left
 * corner with y pointing up, so later lines have smaller origins. Expected widths come from the
 * same font that does the layout, which keeps the tests free of fixed glyph sizes. Between them
 * the cases cover wrapping, shrinking, cutting, anchoring, best fit and the removal of rich text
 * tags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "support/EngineFixture.h"

namespace {

using tl::TextLayout;

class TextLayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = tl::Font::Default();
        // A skip during SetUp keeps the test body from running, so the tests can dereference font
        // without checking it.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    // Sets only the box and the size. Everything else stays at its default, so the tests that use
    // it unchanged also pin down the default wrapping, truncating and shrinking.
    TextLayout::Settings Box(float w, float h, float px) {
        TextLayout::Settings s;
        s.box = {w, h};
        s.pixelSize = px;
        return s;
    }
    tl::Font* font = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtWordsWithinTheBoxWidth) {
    const TextLayout::Result r = TextLayout::Layout(*font, "Reach the next station in time", Box(160, 400, 20));
    ASSERT_GT(r.lines.size(), 1u);
    std::string joined;
    for (const auto& l : r.lines) {
        EXPECT_LE(l.width, 160.5f) << l.text;
        // The space at a break belongs to neither line, which is why the loop puts one back when
        // it joins them.
        EXPECT_NE(l.text.back(), ' ');
        joined += (joined.empty() ? "" : " ") + l.text;
    }
    EXPECT_EQ(joined, "Reach the next station in time");
    // Lines go down the box.
    for (std::size_t i = 1; i < r.lines.size(); ++i) EXPECT_LT(r.lines[i].origin.y, r.lines[i - 1].origin.y);
}

TEST_F(TextLayoutTest, AWordLongerThanTheBoxIsCutRatherThanLost) {
    const TextLayout::Result r = TextLayout::Layout(*font, "Supercalifragilistic", Box(60, 400, 20));
    ASSERT_GT(r.lines.size(), 1u);
    std::string joined;
    // Joined without spaces, unlike the test above: the cuts fall inside the word, and no letter
    // or hyphen may be lost or added.
    for (const auto& l : r.lines) joined += l.text;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(TextLayoutTest, AWordALittleTooWideShrinksTheTextInsteadOfBreaking) {
    const float full = font->MeasureWidth("BRAKE", 84.0f);
    // The box has 80% of the width the word needs, so the size should drop to about 84 * 0.8 =
    // 67.2 and the word stay on one line.
    const TextLayout::Result r = TextLayout::Layout(*font, "BRAKE", Box(full * 0.8f, 200, 84));
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].text, "BRAKE");
    EXPECT_NEAR(r.pixelSize, 84.0f * 0.8f, 0.5f);
    EXPECT_LE(r.lines[0].width, full * 0.8f + 0.5f);
}

// A translation longer than the English its box was made for: smaller, every word kept, inside
// the box; too long even at the floor, it keeps its size and is cut at the box.
TEST_F(TextLayoutTest, ATextTooLongForItsBoxShrinksUntilAllOfItFits) {
    const std::string text = "Ziehe den Regler nach oben, um den Zug zu beschleunigen";
    // At size 30 the text is too long for 300x60 and 600x40 but fits once it is smaller. 2000x40
    // holds it as it is, and 300x24 cannot hold it even at the smallest size allowed.
    struct Case {
        float w, h;
        bool shrinks;
    } cases[] = {{300, 60, true}, {600, 40, true}, {2000, 40, false}, {300, 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const TextLayout::Result r = TextLayout::Layout(*font, text, Box(c.w, c.h, 30));
        std::string joined;
        // Starts at the top of the box and sinks to the lowest point of the lowest line. Descent
        // is negative, so adding it to the baseline gives the underside of the letters.
        float bottom = c.h;
        for (const auto& l : r.lines) {
            EXPECT_LE(l.width, c.w + 0.5f) << l.text;
            joined += (joined.empty() ? "" : " ") + l.text;
            bottom = std::min(bottom, l.origin.y + font->Descent(r.pixelSize));
        }
        // Two cases do not shrink, for opposite reasons, and the width of 2000 tells the one that
        // fits from the one that is cut.
        if (c.shrinks) {
            EXPECT_LT(r.pixelSize, 30.0f);
            EXPECT_GE(r.pixelSize, 30.0f * TextLayout::kSmallestShrink);
            EXPECT_EQ(joined, text);
            EXPECT_GE(bottom, -0.5f) << "the last line stays inside the box";
        } else if (c.w >= 2000) {
            EXPECT_FLOAT_EQ(r.pixelSize, 30.0f) << "a text that fits keeps its size";
            EXPECT_EQ(joined, text);
        } else {
            EXPECT_FLOAT_EQ(r.pixelSize, 30.0f) << "beyond the floor the size stays and the text is cut";
            EXPECT_NE(joined, text);
        }
    }
}

TEST_F(TextLayoutTest, OverflowKeepsOneLineAndLineBreaksStillBreak) {
    TextLayout::Settings s = Box(40, 400, 20);
    s.horizontal = tl::HorizontalWrapMode::Overflow;
    // The box is only 40 wide, yet the text is neither wrapped nor cut; only an explicit newline
    // starts another line.
    EXPECT_EQ(TextLayout::Layout(*font, "one long line of text", s).lines.size(), 1u);
    EXPECT_EQ(TextLayout::Layout(*font, "two\nlines", s).lines.size(), 2u);
}

TEST_F(TextLayoutTest, TruncateDropsLinesBelowTheBoxButKeepsTheFirst) {
    // A height of 30 has room for one line at size 20 but not for two.
    TextLayout::Settings s = Box(400, 30, 20);
    EXPECT_EQ(TextLayout::Layout(*font, "a\nb\nc", s).lines.size(), 1u);
    s.box.y = 5;  // far too small: the first line still shows
    EXPECT_EQ(TextLayout::Layout(*font, "a\nb\nc", s).lines.size(), 1u);
    s.vertical = tl::VerticalWrapMode::Overflow;
    EXPECT_EQ(TextLayout::Layout(*font, "a\nb\nc", s).lines.size(), 3u);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheTextInTheBox) {
    struct Case {
        tl::TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{tl::TextAnchor::UpperLeft, 0, 0},   {tl::TextAnchor::UpperCenter, 1, 0},
                          {tl::TextAnchor::MiddleRight, 2, 1}, {tl::TextAnchor::MiddleCenter, 1, 1},
                          {tl::TextAnchor::LowerLeft, 0, 2},   {tl::TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        TextLayout::Settings s = Box(300, 100, 20);
        s.anchor = c.anchor;
        const TextLayout::Result r = TextLayout::Layout(*font, "XP", s);
        ASSERT_EQ(r.lines.size(), 1u);
        const auto& l = r.lines[0];
        // The gaps left on either side of the line: one is zero when the text sits at that edge,
        // and both are equal when it is centred.
        const float left = l.origin.x, right = 300 - (l.origin.x + l.width);
        if (c.column == 0) {
            EXPECT_NEAR(left, 0.0f, 0.01f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 0.01f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(right, 0.0f, 0.01f);
        }
        // The same gaps vertically, from the top of the ascent and the bottom of the descent
        // rather than from the baseline.
        const float top = 100 - (l.origin.y + font->Ascent(20)), bottom = l.origin.y + font->Descent(20);
        if (c.row == 0) {
            EXPECT_NEAR(top, 0.0f, 0.01f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 0.01f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(bottom, 0.0f, 0.01f);
        }
    }
}

TEST_F(TextLayoutTest, BestFitFindsTheLargestSizeThatFitsWithinTheLimits) {
    // With bestFit on, the 14 is no upper limit: the size is searched for between minSize and
    // maxSize.
    TextLayout::Settings s = Box(200, 60, 14);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 200;
    const TextLayout::Result r = TextLayout::Layout(*font, "Brook Street", s);
    EXPECT_GT(r.pixelSize, 14.0f);
    EXPECT_LE(font->MeasureWidth("Brook Street", r.pixelSize), 200.5f);
    // One pixel larger would fill the width, give or take a pixel, so the search did not stop
    // early.
    EXPECT_GT(font->MeasureWidth("Brook Street", r.pixelSize + 1.0f), 200.0f - 1.0f);
    // Never below the smallest size, even when nothing fits.
    s.box = {5, 5};
    EXPECT_FLOAT_EQ(TextLayout::Layout(*font, "Brook Street", s).pixelSize, 8.0f);
}

TEST_F(TextLayoutTest, RichTextTagsAreNotShownButOtherAngleBracketsAre) {
    EXPECT_EQ(TextLayout::StripTags("<color=#ff0000>- 100XP</color>"), "- 100XP");
    EXPECT_EQ(TextLayout::StripTags("<b>Speed</b> <size=40>80</size>"), "Speed 80");
    // An angle bracket is removed only as part of a known tag, so a comparison sign and an unknown
    // name in brackets both stay.
    EXPECT_EQ(TextLayout::StripTags("3 < 5 and <notatag>"), "3 < 5 and <notatag>");
}

}  // namespace
