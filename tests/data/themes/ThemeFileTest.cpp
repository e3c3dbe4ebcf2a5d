/*
 * Tests theme files from their text up to their use by levels: reading and validating one file,
 * gathering folders into the catalog, and checking folders from the command-style ValidatePaths.
 * Most tests start from the heather fixture, change one thing in its JSON or its text, and look
 * for a problem by field path and reason. The catalog is static state that levels are checked
 * against, so tests that load or clear it use the ThemeCatalogTest fixture, which puts the game's
 * themes back. Adding a shipped theme changes the name list, the two counts of 11 and the list of
 * expected kinds in the level test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "data/themes/ThemeFileReader.h"
#include "data/themes/ThemeValidator.h"
#include "platform/scene/Log.h"
#include "support/DataFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tl::FileProblems;
using tl::ThemeFileReader;

const fs::path kAssetThemes = fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "themes";
const fs::path kFixtureThemes = fs::path(TRACKLINE_FIXTURE_DIR) / "themes";
const fs::path kHeather = kFixtureThemes / "heather.json";

using test_support::Describe;
using test_support::HasProblem;

// What the game would say of a theme document: form problems first, then range problems.
FileProblems ProblemsOf(const json& document) {
    // The name is passed in because a theme is named by its file, not by a field of the document.
    auto read = ThemeFileReader::FromJson(document, "heather");
    // Range checks need a complete theme, and read.theme is dereferenced only after ok(), so a
    // document with a form problem never reaches the validator.
    if (!read.ok()) return read.problems;
    return tl::ThemeValidator::Validate(*read.theme);
}

// Every test leaves the catalog as the suite found it: the game's own themes.
class ThemeCatalogTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops halfway still hands on the game's
    // themes. LevelsMayUseAnyLoadedTheme depends on this: it begins by expecting heather to be
    // unknown.
    void TearDown() override { tl::ThemeCatalog::Load({kAssetThemes}); }
};

TEST(ThemeFiles, EveryShippedThemeAndTheFixturePasses) {
    std::vector<std::string> names;
    for (const fs::path& file : tl::ListJsonFiles(kAssetThemes)) {
        names.push_back(file.stem().string());
        const auto result = ThemeFileReader::Load(file);
        EXPECT_TRUE(result.ok()) << file << Describe(result.problems);
    }
    // Compared in order as well as content: the folder must hold exactly these ten, and
    // ListJsonFiles must give them sorted by name.
    EXPECT_EQ(names, (std::vector<std::string>{"city", "coast", "desert", "forest", "hills", "mountains", "night", "plains", "river", "snow"}));
    const auto heather = ThemeFileReader::Load(kHeather);
    ASSERT_TRUE(heather.ok()) << Describe(heather.problems);
    EXPECT_EQ(heather.theme->name, "heather");
    EXPECT_EQ(heather.theme->picture, "heather.png");
    EXPECT_FLOAT_EQ(heather.theme->land.grass.r, 0.55f);
    // The size is asserted before indexing, because the next lines read entries 0 and 1.
    ASSERT_EQ(heather.theme->scatter.size(), 2u);
    EXPECT_TRUE(heather.theme->scatter[1].clumps);
    EXPECT_FLOAT_EQ(heather.theme->scatter[0].nearBias, 1.0f) << "the default";
    EXPECT_EQ(heather.theme->sceneryLooks.at("tree"), "pine");
}

// One way to spoil the heather fixture. breakIt edits the document in place; field is the dotted
// path the problem must carry, with list entries counted from 0, as in scatter[0].shape.
struct BrokenTheme {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* field;
    const char* reason;  // part of the reason
};

TEST(ThemeFiles, BrokenFilesAreRefusedWithTheirReason) {
    // The form rows are refused by the reader, the range rows by the validator, so a range row
    // must leave the form whole. The misspelt rows add a copy under the wrong name and keep the
    // right one, so nothing is missing as well. Some limits span fields: perKm 490 is under 500 by
    // itself, but with the 15 of scatter[1] it makes 505, so the problem names scatter as a whole.
    // Likewise farthest 5 is within 0 to 320 but nearer than that entry's nearest of 12.
    const std::vector<BrokenTheme> cases{
        // Form.
        {"misspelt field", [](json& d) { d["fogg"] = d["fog"]; }, "fogg", "unknown field"},
        {"misspelt nested field", [](json& d) { d["sun"]["color"] = d["sun"]["colour"]; }, "sun.color", "unknown field"},
        {"missing section", [](json& d) { d.erase("land"); }, "land", "missing"},
        {"missing field", [](json& d) { d["land"].erase("grass"); }, "land.grass", "missing"},
        {"colour of two parts", [](json& d) { d["sky"]["zenith"] = json::array({0.1, 0.2}); }, "sky.zenith", "expected a colour"},
        {"colour as text", [](json& d) { d["fog"]["colour"] = "grey"; }, "fog.colour", "expected a colour"},
        {"number as text", [](json& d) { d["fog"]["density"] = "thin"; }, "fog.density", "expected a number, found a string"},
        {"fraction of stars", [](json& d) { d["sky"]["stars"] = 2.5; }, "sky.stars", "expected a whole number"},
        {"unknown scatter shape", [](json& d) { d["scatter"][0]["shape"] = "palm"; }, "scatter[0].shape", "unknown kind \"palm\""},
        {"unknown scenery kind", [](json& d) { d["sceneryLooks"]["palm"] = "pine"; }, "sceneryLooks.palm", "unknown scenery kind \"palm\""},
        {"unknown scenery look", [](json& d) { d["sceneryLooks"]["tree"] = "oak"; }, "sceneryLooks.tree", "unknown kind \"oak\""},
        {"unknown weather", [](json& d) { d["weather"] = json::parse(R"({"kind": "hail", "amount": 100})"); }, "weather.kind",
         "unknown kind \"hail\" (expected snow or rain)"},
        {"unsupported format", [](json& d) { d["format"] = 2; }, "format", "unsupported format 2"},
        // Ranges.
        {"colour too bright", [](json& d) { d["sky"]["zenith"] = json::array({1.2, 0.5, 0.5}); }, "sky.zenith", "between 0 and 1"},
        {"negative colour", [](json& d) { d["land"]["paving"] = json::parse(R"({"colour": [0.5, -0.1, 0.5], "width": 30})"); },
         "land.paving.colour", "between 0 and 1"},
        {"fog too thick", [](json& d) { d["fog"]["density"] = 0.5; }, "fog.density", "must be between 0 and 0.01"},
        {"sun below the horizon", [](json& d) { d["sun"]["pitch"] = -10; }, "sun.pitch", "must be between 0 and 90"},
        {"hills too high", [](json& d) { d["land"]["hillHeight"] = 400; }, "land.hillHeight", "must be between 0 and 40"},
        {"sea on the track", [](json& d) { d["sea"] = json::parse(R"({"shoreFrom": 5, "sand": [0.8, 0.7, 0.5]})"); }, "sea.shoreFrom",
         "must be between 20 and 300"},
        {"scatter beyond the land", [](json& d) { d["scatter"][0]["farthest"] = 900; }, "scatter[0].farthest", "must be between 0 and 320"},
        {"scatter nearer than its nearest", [](json& d) { d["scatter"][0]["farthest"] = 5; }, "scatter[0].farthest",
         "must not be nearer than nearest (12 m)"},
        {"scales upside down", [](json& d) { d["scatter"][0]["maxScale"] = 0.3; }, "scatter[0].maxScale", "must not be below minScale"},
        {"too much scattered", [](json& d) { d["scatter"][0]["perKm"] = 490; }, "scatter", "scatters 505 per kilometre in all; at most 500"},
        {"lamps too close", [](json& d) { d["streetLamps"] = 2; }, "streetLamps", "must be between 10 and 1000"},
        {"too much snow", [](json& d) { d["weather"] = json::parse(R"({"kind": "snow", "amount": 5000})"); }, "weather.amount",
         "must be between 1 and 300"},
    };
    const json base = json::parse(test_support::ReadText(kHeather));
    ASSERT_TRUE(ProblemsOf(base).empty()) << "the base fixture itself is broken" << Describe(ProblemsOf(base));
    for (const BrokenTheme& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row edits its own copy, so the changes do not pile up from row to row.
        json document = base;
        c.breakIt(document);
        const FileProblems problems = ProblemsOf(document);
        EXPECT_TRUE(HasProblem(problems, c.field, c.reason)) << "expected " << c.field << ": ..." << c.reason << "..., got" << Describe(problems);
    }
}

// Text that parses, but not as anyone meant: a field given twice, a number no double holds.
TEST(ThemeFiles, DuplicateFieldsAndHugeNumbersAreRefusedByName) {
    const std::string text = test_support::ReadText(kHeather);
    // These edits are made on the text because a json object keeps one value per key, so a
    // repeated field could not be built in it. The find strings must match heather.json to the
    // space, so reformatting the fixture breaks them. 1e400 and 1e999 are past the largest double,
    // about 1.8e308. Including "pine" ties the perKm edit to the second scatter entry.
    const std::vector<test_support::TextEdit> cases{
        {"\"format\": 1,", "\"format\": 1, \"night\": true, \"night\": false,", "night", "duplicate field"},
        {"\"density\": 0.003", "\"density\": 0.003, \"density\": 0.004", "fog.density", "duplicate field"},
        {"\"pine\", \"perKm\": 15,", "\"pine\", \"perKm\": 15, \"perKm\": 16,", "scatter[1].perKm", "duplicate field"},
        {"\"density\": 0.003", "\"density\": 1e400", "fog.density", "number out of range"},
        {"\"zenith\": [0.42,", "\"zenith\": [1e999,", "sky.zenith[0]", "number out of range"},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the replacement text tells which one failed.
        SCOPED_TRACE(c.replace);
        const auto result = ThemeFileReader::Parse(test_support::Edited(text, c.find, c.replace), "heather");
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(HasProblem(result.problems, c.field, c.reason)) << Describe(result.problems);
    }
}

TEST(ThemeFiles, TheFileNamesTheThemeAndItsPictureMustBeBesideIt) {
    test_support::TempFolder folder("trackline-themes");
    const std::string text = test_support::ReadText(kHeather);
    // The stream is a temporary, closed at the end of its statement, so the content is on disk
    // before the path is returned and loaded. Writing a name again replaces the earlier file.
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name) << content;
        return folder / name;
    };
    // No picture beside it yet.
    auto missing = ThemeFileReader::Load(write("heather.json", text));
    EXPECT_TRUE(HasProblem(missing.problems, "picture", "no image heather.png beside the theme file")) << Describe(missing.problems);
    // Only the image is added; the theme file stays as written above, so the picture alone decides
    // between refusal and success.
    fs::copy_file(kFixtureThemes / "heather.png", folder / "heather.png");
    EXPECT_TRUE(ThemeFileReader::Load(folder / "heather.json").ok());

    json document = json::parse(text);
    // By now heather.png lies beside the theme file, so the first two are refused for how the
    // picture is given, and the .gif for its ending rather than for being absent.
    for (const auto& [picture, reason] : std::vector<std::pair<std::string, std::string>>{
             {"../heather.png", "must be the name of an image file beside the theme file"},
             {"", "must be the name of an image file beside the theme file"},
             {"heather.gif", "must be a .png or .jpg image"}}) {
        document["picture"] = picture;
        const auto result = ThemeFileReader::Load(write("heather.json", document.dump()));
        EXPECT_TRUE(HasProblem(result.problems, "picture", reason)) << picture << Describe(result.problems);
    }
    // Levels and the scene's objects are named after the theme.
    document.erase("picture");
    // With the picture field gone, which is allowed, the file name is the one thing wrong: a
    // capital letter in the first, a space in the second. The problem is filed under $, which
    // stands for the file as a whole.
    for (const char* name : {"Heather.json", "heather moor.json"}) {
        const auto result = ThemeFileReader::Load(write(name, document.dump()));
        EXPECT_TRUE(HasProblem(result.problems, "$", "names the theme: use only a-z, 0-9, - and _")) << name << Describe(result.problems);
    }
    // Hyphen, underscore and digit together, the characters allowed besides a-z.
    EXPECT_TRUE(ThemeFileReader::Load(write("heather-moor_2.json", document.dump())).ok());
    // A file far larger than any theme is not read at all.
    const auto huge = ThemeFileReader::Load(write("huge.json", std::string(ThemeFileReader::kMaxFileBytes + 1, ' ')));
    // The file is one byte over the limit, the smallest size that must be refused.
    EXPECT_TRUE(HasProblem(huge.problems, "$", "the file is too large")) << Describe(huge.problems);
}

TEST_F(ThemeCatalogTest, LaterFoldersAddAndOverrideAndRefusedFilesAreLeftOut) {
    test_support::TempFolder extra("trackline-themes");
    fs::copy_file(kHeather, extra / "heather.json");
    fs::copy_file(kFixtureThemes / "heather.png", extra / "heather.png");
    // An override of plains with a thicker haze, and a broken snow.
    json plains = json::parse(test_support::ReadText(kAssetThemes / "plains.json"));
    // Within the allowed 0 to 0.01, so this override is accepted, while the 0.5 given to snow
    // below is not.
    plains["fog"]["density"] = 0.006;
    // No picture was copied for this theme, and naming one that is not there would get the file
    // refused.
    plains.erase("picture");
    std::ofstream(extra / "plains.json") << plains.dump();
    json snow = json::parse(test_support::ReadText(kAssetThemes / "snow.json"));
    snow["fog"]["density"] = 0.5;
    snow.erase("picture");
    std::ofstream(extra / "snow.json") << snow.dump();

    // Taken before loading, so that the log checks below see only lines written by this load and
    // not those of earlier tests.
    const std::size_t since = tl::Log::LineCount();
    // Order matters: a later folder's theme replaces an earlier one of the same name. The missing
    // folder is reported in the log and does not stop the others from loading.
    tl::ThemeCatalog::Load({kAssetThemes, extra.path(), extra / "missing"});
    const auto names = tl::ThemeCatalog::Names();
    // Ten from the game plus heather. Plains replaces its namesake and the broken snow is left
    // out, so neither adds to the count.
    EXPECT_EQ(names.size(), 11u);
    ASSERT_NE(tl::ThemeCatalog::Find("heather"), nullptr);
    EXPECT_FLOAT_EQ(tl::ThemeCatalog::Find("plains")->fog.density, 0.006f) << "the later folder's plains";
    ASSERT_NE(tl::ThemeCatalog::Find("snow"), nullptr) << "the game's own snow stays when its override is refused";
    // The density in the game's own snow.json, not the 0.5 of the refused override; changing that
    // asset means changing this number.
    EXPECT_FLOAT_EQ(tl::ThemeCatalog::Find("snow")->fog.density, 0.0035f);
    EXPECT_EQ(tl::ThemeCatalog::Find("moon"), nullptr);
    const std::string snowFile = (extra / "snow.json").string();
    // A refused file leaves a line for its problem, with path and field, and another saying that
    // the theme was refused.
    EXPECT_TRUE(tl::Log::Contains(snowFile + ": fog.density: must be between 0 and 0.01", since));
    EXPECT_TRUE(tl::Log::Contains(snowFile + ": theme refused", since));
    EXPECT_TRUE(tl::Log::Contains("Theme folder " + (extra / "missing").string() + " does not exist", since));
    EXPECT_TRUE(tl::Log::Contains("Theme plains: " + (extra / "plains.json").string() + " replaces", since));
}

// A level may use any theme the game loaded, and no other.
TEST_F(ThemeCatalogTest, LevelsMayUseAnyLoadedTheme) {
    json level = json::parse(test_support::ReadText(fs::path(TRACKLINE_FIXTURE_DIR) / "levels" / "straight-two-stations.json"));
    level["scenery"]["theme"] = "heather";
    EXPECT_TRUE(HasProblem(tl::LevelFileReader::FromJson(level).problems, "scenery.theme", "unknown kind \"heather\""));
    // Nothing in the level changes between the two reads; loading the fixture folder is what makes
    // heather acceptable, as the reader asks the catalog at the time it reads.
    tl::ThemeCatalog::Load({kAssetThemes, kFixtureThemes});
    EXPECT_TRUE(tl::LevelFileReader::FromJson(level).ok());
    level["scenery"]["theme"] = "moon";
    EXPECT_TRUE(HasProblem(tl::LevelFileReader::FromJson(level).problems, "scenery.theme",
                    "unknown kind \"moon\" (expected city, coast, desert, forest, heather, hills, mountains, night, plains, river or snow)"));
    // With an empty catalog even a shipped theme is unknown, and the reason says why instead of
    // listing choices. TearDown loads the themes again.
    tl::ThemeCatalog::Clear();
    level["scenery"]["theme"] = "plains";
    EXPECT_TRUE(HasProblem(tl::LevelFileReader::FromJson(level).problems, "scenery.theme",
                    "unknown kind \"plains\" (no theme files were loaded)"));
}

TEST_F(ThemeCatalogTest, ValidateLevelsChecksTheThemesToo) {
    test_support::TempFolder extra("trackline-themes");
    json broken = json::parse(test_support::ReadText(kHeather));
    broken.erase("picture");
    // Red is 2, above the limit of 1. With the picture field removed, this is the only problem,
    // which the exact comparison of the output needs.
    broken["sky"]["zenith"] = json::array({2, 0, 0});
    std::ofstream(extra / "heather.json") << broken.dump();
    const std::vector<std::string> levels{(fs::path(TRACKLINE_FIXTURE_DIR) / "levels").string()};

    std::ostringstream out, err;
    // One refused theme is enough for a result of 1, even though every level passes. Problems go
    // to the first stream and the summary counts to the second.
    EXPECT_EQ(tl::LevelFileReader::ValidatePaths(levels, {kAssetThemes, extra.path()}, out, err), 1);
    EXPECT_EQ(out.str(), (extra / "heather.json").string() + ": sky.zenith: each of red, green and blue must be between 0 and 1\n");
    // Every fixture level is checked, however many there are.
    const std::string fixtureLevels = std::to_string(tl::LevelFileReader::ListFolder(levels.front()).size());
    // Ten game themes and the broken heather make 11; the refused file is counted among those
    // checked.
    EXPECT_EQ(err.str(), "11 theme files checked, 1 refused\n" + fixtureLevels + " level files checked, 0 refused\n");

    // Fresh streams for each run, since a string stream keeps what was written to it before.
    std::ostringstream out2, err2;
    EXPECT_EQ(tl::LevelFileReader::ValidatePaths(levels, {kAssetThemes, kFixtureThemes}, out2, err2), 0) << out2.str();
    EXPECT_EQ(out2.str(), "");
    std::ostringstream out3, err3;
    // A missing theme folder counts as a failure here, whereas ThemeCatalog::Load only logs it and
    // carries on.
    EXPECT_EQ(tl::LevelFileReader::ValidatePaths(levels, {kAssetThemes, extra / "missing"}, out3, err3), 1);
    EXPECT_EQ(out3.str(), (extra / "missing").string() + ": $: no such folder\n");
}

}  // namespace
