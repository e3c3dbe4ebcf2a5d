#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "data/themes/ThemeCatalog.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Assets.h"
#include "support/FreshStart.h"
#include "support/TempFolder.h"

namespace {

// Each test starts from the game's state at process start, as it does when ctest runs it in a
// process of its own, whichever tests ran before it in this one.
class FreshStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { test_support::StartAfresh(); }
};

}  // namespace

// The suite never touches the player's real data folder: everything that reaches for the
// data folder before a test picks its own lands in a throw-away one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto base = test_support::NewTempFolder("trackline-tests");
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    tl::AppData::SetFolder(base / "trackline");
    // The game's own themes, as the game loads them before its levels.
    tl::ThemeCatalog::Load({tl::Assets::Folder() / "themes"});
    test_support::RememberTheStart();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return result;
}
