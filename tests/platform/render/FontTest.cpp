/*
 * Checks text measuring, glyph lookup and the growing glyph atlas, then font file loading, UTF-8
 * decoding and the batching of 2D draw commands. The fixture's tests share the default font and
 * are skipped where it is not installed; the later tests need neither font nor fixture.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

class FontTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = tl::Font::Default();
        // A skip in SetUp keeps the test body from running, so the tests below use font without a
        // null check.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    tl::Font* font = nullptr;
};

TEST_F(FontTest, WidthsGrowWithTextAndScaleWithSize) {
    const float a = font->MeasureWidth("Station", 20.0f);
    EXPECT_GT(a, 40.0f);
    EXPECT_NEAR(font->MeasureWidth("Station", 40.0f), 2.0f * a, 0.01f);
    EXPECT_GT(font->MeasureWidth("Stations", 20.0f), a);
    EXPECT_FLOAT_EQ(font->MeasureWidth("", 20.0f), 0.0f);
    // One line: a break ends the measurement.
    EXPECT_FLOAT_EQ(font->MeasureWidth("Station\nwith a long second line", 20.0f), a);
    EXPECT_NEAR(font->Ascent(20.0f) - font->Descent(20.0f), 20.0f, 0.01f);
    EXPECT_GE(font->LineHeight(20.0f), 20.0f);
}

TEST_F(FontTest, TheLanguagesOfTheGameHaveTheirLetters) {
    for (char32_t c : {U'A', U'é', U'ß', U'Ж', U'Ω', U'ğ'}) EXPECT_TRUE(font->HasCharacter(c)) << static_cast<unsigned>(c);
    const tl::Font::Glyph& g = font->GetGlyph(U'Ж');
    EXPECT_TRUE(g.present);
    EXPECT_GT(g.size.x, 0.0f);
    EXPECT_GT(g.uvMax.x, g.uvMin.x);
}

TEST_F(FontTest, MissingCharactersDrawTheMissingGlyphBoxAndAreLogged) {
    const tl::Font::Glyph& g = font->GetGlyph(U'\u4E2D');  // not in DejaVu Sans
    EXPECT_FALSE(g.present);
    EXPECT_GT(g.advance, 0.0f);
    EXPECT_TRUE(Logged("has no glyph for U+4E2D"));
}

TEST_F(FontTest, AMissingCharacterIsAVisibleBoxInTheTextAndIsLoggedOnce) {
    // Marks the end of the log, so that lines from before this point are not counted below.
    const std::size_t before = tl::Log::LineCount();
    const tl::Font::Glyph& g = font->GetGlyph(U'\u0E01');  // Thai: not in DejaVu Sans
    EXPECT_FALSE(g.present);
    EXPECT_GT(g.size.x, 0.0f) << "drawn as the font's box, never skipped";
    EXPECT_GT(g.size.y, 0.0f);
    EXPECT_GT(g.uvMax.x, g.uvMin.x);
    font->GetGlyph(U'\u0E01');
    font->MeasureWidth("\u0E01\u0E01", 20.0f);
    std::size_t lines = 0;
    for (const std::string& l : tl::Log::Lines(before)) lines += l.find("has no glyph for U+0E01") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(FontTest, ManyCharactersGrowTheAtlasAndKeepTheirPlaces) {
    // A copy on purpose: growing the atlas changes the stored coordinates, and the old ones are
    // needed for comparison.
    const tl::Font::Glyph first = font->GetGlyph(U'Q');
    const int before = font->atlas().height();
    for (char32_t c = 0x100; c < 0x500; ++c) font->GetGlyph(c);
    EXPECT_GT(font->atlas().height(), before);
    const tl::Font::Glyph& again = font->GetGlyph(U'Q');
    // The same picture, at the same fraction of a possibly taller atlas.
    EXPECT_FLOAT_EQ(again.uvMin.x, first.uvMin.x);
    // Multiplying by the height turns the fraction back into a pixel row. Row 64 is 0.25 of a
    // 256-high atlas and 0.125 of a 512-high one, yet 64 both times.
    EXPECT_NEAR(again.uvMin.y * static_cast<float>(font->atlas().height()), first.uvMin.y * static_cast<float>(before), 0.01f);
}

TEST(FontFiles, AMissingOrDamagedFileIsRefusedWithTheReason) {
    std::string why;
    EXPECT_EQ(tl::Font::Load("/nonexistent/NoSuchFont.ttf", &why), nullptr);
    EXPECT_NE(why.find("cannot open"), std::string::npos);
    const test_support::TempFolder dir("trackline-font");
    const std::string junk = (dir / "junk.ttf").string();
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("this is not a font", f);
    // Closing flushes the buffered text to disk before Load reads the file.
    std::fclose(f);
    EXPECT_EQ(tl::Font::Load(junk, &why), nullptr);
    EXPECT_NE(why.find("not a TrueType font"), std::string::npos);
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // A bad byte costs one replacement character and does not swallow a valid neighbour: in E2 28
    // A1 the 28 survives as "(". For a good pair, C3 A9 gives 3 * 64 + 41 = 233, which is é. A hex
    // escape takes in every hex digit after it, so "\xA9t" works because t is not one.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"été"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x9A\x82", U"\U0001F682"},
        {"a\xC3", U"a\uFFFD"},          // cut short at the end
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},  // a bad continuation
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(tl::Font::Decode(c.text), c.expected) << c.text;
}

TEST(DrawList, CommandsMergeUntilTextureModeOrClipChange) {
    tl::DrawList2D l;
    tl::Texture t(2, 2);
    l.AddRect({0, 0}, {10, 10}, {1, 1, 1, 1});
    l.AddRect({20, 0}, {30, 10}, {1, 0, 0, 1});
    // The colour differs, but that alone does not start a new command.
    EXPECT_EQ(l.commands().size(), 1u);
    l.AddRect({0, 0}, {10, 10}, {1, 1, 1, 1}, &t);
    EXPECT_EQ(l.commands().size(), 2u);
    l.PushClipRect({0, 0}, {100, 100});
    l.PushClipRect({50, 50}, {200, 200});
    l.AddRect({0, 0}, {10, 10}, {1, 1, 1, 1}, &t);
    ASSERT_EQ(l.commands().size(), 3u);
    // The overlap of 0..100 and 50..200 is 50..100, stored as position and size.
    EXPECT_EQ(l.commands().back().clip, glm::ivec4(50, 50, 50, 50));  // cut to the outer clip
    l.PopClipRect();
    l.PopClipRect();
    l.PopClipRect();  // one too many: harmless
    l.AddRect({0, 0}, {10, 10}, {1, 1, 1, 0});  // invisible: nothing added
    EXPECT_EQ(l.commands().size(), 3u);
    // Four visible rectangles with two triangles each make 24 indices; the one with zero alpha
    // adds none.
    EXPECT_EQ(l.indices().size(), 4u * 6u);
}

TEST(DrawList, TrianglesNamingMissingVerticesAreLeftOut) {
    tl::DrawList2D l;
    const tl::DrawList2D::Vertex v[3] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}}, {{1, 0}, {0, 0}, {255, 255, 255, 255}},
                                         {{0, 1}, {0, 0}, {255, 255, 255, 255}}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 1, 5};
    // Index 5 is past the three vertices, so the whole second triangle goes, and the command's
    // count shrinks with the index list.
    l.AddTriangles(v, 3, idx, 6);
    EXPECT_EQ(l.indices().size(), 3u);
    EXPECT_EQ(l.commands().at(0).indexCount, 3u);
}

}  // namespace
