#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "data/themes/ThemeCatalog.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Assets.h"

// The suite never touches the player's real data folder: everything that reaches for the
// data folder before a test picks its own lands in a throw-away one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto base = std::filesystem::temp_directory_path() / ("trackline-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    tl::AppData::SetFolder(base / "trackline");
    // The game's own themes, as the game loads them before its levels.
    tl::ThemeCatalog::Load({tl::Assets::Folder() / "themes"});
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return result;
}
