/*
 * Checks the reader of the endless line, from the shipped asset down to single faulty fields. Most
 * tests start from the text Small() builds, a minimal valid document, and change one thing in it,
 * so that a refusal can be traced to that change. Results carry either a file or a list of
 * problems, and a test asserts ok() before it reads the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/endless/EndlessFileReader.h"
#include "data/levels/LineGeometry.h"
#include "support/DataFiles.h"

namespace {

using test_support::Describe;
using test_support::Edited;
using test_support::HasProblem;
using test_support::TextEdit;

const std::filesystem::path kShipped = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "endless" / "Endless.json";

// Three short pieces: the least a random line needs.
std::string Small() {
    // The same piece is used three times. Its 800 m clear the 600 m minimum, and fields with
    // defaults, such as effect, are left out so that the defaults can be tested.
    std::string piece = R"({ "name": "P", "line": [{ "kind": "straight", "length": 800 }],
        "station": { "at": 300, "platformLength": 100, "side": "Left", "stopZone": { "from": 320, "to": 340 } },
        "speedLimits": [{ "at": 5, "limit": 80 }],
        "scenery": { "theme": "plains" } })";
    return R"({ "format": 1, "order": "Random", "startAt": 100, "pieces": [)" + piece + "," + piece + "," + piece + "] }";
}

TEST(EndlessFileTest, TheShippedLineHasSixPiecesOverFourThemesAndPassesEveryCheck) {
    const auto result = tl::EndlessFileReader::Load(kShipped);
    ASSERT_TRUE(result.ok()) << Describe(result.problems);
    const tl::EndlessFile& file = *result.file;
    // The counts are lower bounds, so pieces and themes can be added to the asset without touching
    // this test.
    EXPECT_GE(file.pieces.size(), 6u);
    std::set<std::string> themes;
    for (const tl::EndlessPiece& p : file.pieces) {
        themes.insert(p.level.scenery.theme);
        // The piece's own station comes after the stand-in platform, with a stop zone.
        ASSERT_EQ(p.level.stations.size(), 2u);
        EXPECT_TRUE(p.level.stations[1].stopZone.has_value()) << p.name;
        // The length is measured on the geometry built from the pieces of line, not read from a
        // field.
        EXPECT_GE(tl::LineGeometry(p.level.line).length(), tl::EndlessFile::kMinPieceLength) << p.name;
    }
    EXPECT_GE(themes.size(), 4u);
}

// Neither seconds nor effect appears in Small(), so 3600 and "none" come from the reader.
TEST(EndlessFileTest, ASmallLineReadsWithItsDefaults) {
    const auto result = tl::EndlessFileReader::Parse(Small());
    ASSERT_TRUE(result.ok()) << Describe(result.problems);
    EXPECT_EQ(result.file->order, "Random");
    EXPECT_EQ(result.file->seconds, 3600);
    EXPECT_EQ(result.file->pieces[0].effect, "none");
    EXPECT_EQ(result.file->pieces[1].level.stations[1].stopZone->to, 340.0f);
}

TEST(EndlessFileTest, EachMistakeIsNamedByItsFieldInThePiece) {
    // Text to find, its replacement, the field blamed and part of the reason. A startAt of 250
    // still lies on the 800 m piece and is refused for being past 200 m, while -5 is off the piece
    // altogether. Faults inside a piece carry its index in the path, as in pieces[0].effect.
    const TextEdit edits[] = {
        {R"("order": "Random")", R"("order": "Shuffle")", "order", "Random or Queue"},
        {R"("startAt": 100)", R"("startAt": 250)", "startAt", "200 m from its start"},
        {R"("startAt": 100)", R"("startAt": -5)", "startAt", "must lie on the start piece"},
        {R"("startAt": 100,)", "", "startAt", "missing"},
        {R"("format": 1)", R"("format": 2)", "format", "only format 1"},
        {R"("name": "P",)", R"("name": "P", "effect": "fog",)", "pieces[0].effect", "none, snow or rain"},
        {R"("name": "P",)", R"("name": "P", "startAt": 10,)", "pieces[0].startAt", "unknown field"},
        {R"("length": 800)", R"("length": 500)", "pieces[0].line", "at least 600 m"},
        {R"("side": "Left", "stopZone")", R"("stopZone")", "pieces[0].station.side", "missing"},
        {R"("theme": "plains")", R"("theme": "moon")", "pieces[0].scenery.theme", ""},
    };
    for (const TextEdit& e : edits) {
        const auto result = tl::EndlessFileReader::Parse(Edited(Small(), e.find, e.replace));
        EXPECT_FALSE(result.ok()) << e.replace;
        EXPECT_TRUE(HasProblem(result.problems, e.field, e.reason)) << e.replace << Describe(result.problems);
    }
}

TEST(EndlessFileTest, ALineNeedsAThirdPieceToStartOn) {
    std::string two = Small();
    // Cuts at the last piece's opening, which also removes the closing brackets, so they are put
    // back. The result is valid JSON with two pieces, and the count is what gets refused.
    two = two.substr(0, two.rfind(",{ \"name\"")) + "] }";
    const auto result = tl::EndlessFileReader::Parse(two);
    EXPECT_TRUE(HasProblem(result.problems, "pieces", "at least 3 pieces")) << Describe(result.problems);
}

TEST(EndlessFileTest, AMissingOrBrokenFileIsRefusedWithAProblem) {
    // Both failures come back as a result that is not ok, so a caller needs no exception handling
    // for a missing file or broken text.
    EXPECT_FALSE(tl::EndlessFileReader::Load("/nonexistent/Endless.json").ok());
    const auto broken = tl::EndlessFileReader::Parse("{ \"pieces\": [");
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(broken.problems.empty());
}

}  // namespace
