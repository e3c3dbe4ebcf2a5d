#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "architecture/IncludeRules.h"

namespace {

using architecture::CheckIncludes;
using architecture::Rule;
using architecture::Violation;

std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "architecture" / name;
}

std::string Report(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations) text += architecture::Describe(v) + "\n";
    return text;
}

struct Expected {
    Rule rule;
    std::string file;
    int line;
    std::string mentions;  // a part of the message
};

// The violations must be exactly these, in this order.
void ExpectViolations(const std::vector<Violation>& actual, const std::vector<Expected>& expected) {
    SCOPED_TRACE(Report(actual));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Violation& a = actual[i];
        const Expected& e = expected[i];
        EXPECT_EQ(std::tie(a.rule, a.file, a.line), std::tie(e.rule, e.file, e.line)) << architecture::Describe(a);
        EXPECT_NE(a.message.find(e.mentions), std::string::npos)
            << architecture::Describe(a) << "\ndoes not mention: " << e.mentions;
    }
}

}  // namespace

// Includes downwards and inside a folder, platform sub-folders including each other, an
// include relative to the file's own folder, the demo scenes' own include root, and includes
// in comments (which do not count).
TEST(IncludeRules, ATreeThatKeepsTheLayersPasses) {
    const auto violations = CheckIncludes(Fixture("clean"));
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

// The fixture also hides "/*" in a line comment and in a string: neither opens a block
// comment, so the includes after them are still read.
TEST(IncludeRules, EveryIncludeThatPointsUpALayerIsNamedWithItsFileAndLine) {
    ExpectViolations(CheckIncludes(Fixture("upward")),
                     {
                         {Rule::UpwardInclude, "src/menus/Menu.cpp", 3, "menus (rank 9) may include only folders of a lower rank, and level has rank 9"},
                         {Rule::UpwardInclude, "src/platform/scene/Clock.cpp", 2, "\"core/State.h\": platform (rank 0)"},
                         {Rule::UpwardInclude, "src/train/Brake.cpp", 4, "\"level/Controller.h\": train (rank 7)"},
                         {Rule::UpwardInclude, "tools/demo/Demo.cpp", 2, "\"app/App.h\": tools/demo (rank 11)"},
                     });
}

// A class is its header and its sources together, and a headerless source that carries on a
// class (ControllerStations.cpp) counts as that class: the circle between the controller and
// the stations closes only through it.
TEST(IncludeRules, EveryCircleOfClassesIsPrintedWithTheIncludesThatCloseIt) {
    ExpectViolations(
        CheckIncludes(Fixture("cycle")),
        {
            {Rule::UpwardInclude, "src/train/Doors.cpp", 2, "\"level/Timer.h\""},
            {Rule::Cycle, "src/level/ControllerStations.cpp", 2,
             "level/Controller -> level/Stations -> level/Controller (src/level/ControllerStations.cpp:2 includes "
             "\"level/Stations.h\"; src/level/Stations.cpp:3 includes \"level/Controller.h\")"},
            {Rule::Cycle, "src/level/Timer.h", 3, "level/Timer -> train/Doors -> level/Timer"},
            {Rule::Cycle, "src/world/A.h", 3,
             "world/A -> world/B -> world/C -> world/A (src/world/A.h:3 includes \"world/B.h\"; src/world/B.cpp:2 "
             "includes \"world/C.h\"; src/world/C.cpp:2 includes \"world/A.h\")"},
        });
}

TEST(IncludeRules, MissingFilesAndFoldersWithoutALayerAreNamed) {
    const auto violations = CheckIncludes(Fixture("stale"));
    ExpectViolations(violations, {
                                     {Rule::UnplacedFolder, "src/Loose.cpp", 0, "no layer folder"},
                                     {Rule::UnplacedFolder, "src/gadgets", 0, "give it a rank"},
                                     {Rule::MissingFile, "src/core/State.cpp", 2, "\"core/Stat.h\" names no file"},
                                     {Rule::MissingFile, "src/level/Old.cpp", 3, "\"content/OldBuilder.h\""},
                                 });
    ASSERT_FALSE(violations.empty());
    EXPECT_EQ(architecture::Describe(violations[2]),
              "src/core/State.cpp:2: include of a missing file: \"core/Stat.h\" names no file (a typo or a stale path)");
}

// The game's own tree: every folder placed, every include naming a real file and pointing down,
// and no circle among the game's classes.
TEST(IncludeRules, TheSourceTreeKeepsTheLayersAndHasNoIncludeCycle) {
    const auto violations = CheckIncludes(TRACKLINE_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << violations.size() << " violations:\n" << Report(violations);
}
