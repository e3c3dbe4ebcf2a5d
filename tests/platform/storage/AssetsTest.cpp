/*
 * Checks where the asset folder is looked for and how an explicit choice overrides that search.
 * The candidates are derived from the folder of the running program, and Problems names what a
 * given folder lacks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/Assets.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(Assets, AreFoundBesideTheProgramWhereverTheBuildFolderIs) {
    // Linux links /proc/self/exe to the running binary, so the expected paths do not depend on the
    // working directory.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    const auto candidates = tl::Assets::Candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], program / "assets");
    EXPECT_EQ(candidates[1], program.parent_path() / "assets") << "the build's tests/, tools/ and bench/ look one up";
    EXPECT_EQ(candidates[2], (program.parent_path() / "share" / "trackline" / "assets").lexically_normal())
        << "the installed layout";

    // The test program runs from the build folder, which carries the assets beside it.
    tl::Assets::SetFolder({});
    EXPECT_EQ(tl::Assets::Folder(), program.parent_path() / "assets");
    EXPECT_TRUE(fs::is_regular_file(tl::Assets::Folder() / "trains" / "Train_1.json"));
    EXPECT_TRUE(fs::is_regular_file(tl::Assets::Folder() / "levels" / "Level1.json"));
}

TEST(Assets, AChosenFolderWinsAndWhatItLacksIsNamed) {
    test_support::TempFolder temp("trackline-assets");
    fs::create_directories(temp / "levels");
    // Only levels/ was made, so the other two are named, in this order.
    EXPECT_EQ(tl::Assets::Problems(temp.path()), (std::vector<std::string>{"trains/ is missing", "sounds/ is missing"}));
    EXPECT_EQ(tl::Assets::Problems(temp / "nowhere"),
              (std::vector<std::string>{(temp / "nowhere").string() + " does not exist"}));
    EXPECT_TRUE(tl::Assets::Problems(tl::Assets::Folder()).empty());

    tl::Assets::SetFolder(temp.path());
    EXPECT_EQ(tl::Assets::Folder(), temp.path());
    // The choice is not tied to this test, while the temporary folder is, so the choice must be
    // taken back before the end.
    tl::Assets::SetFolder({});
    EXPECT_NE(tl::Assets::Folder(), temp.path()) << "an empty choice looks again";
}

}  // namespace
