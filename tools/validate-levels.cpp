// Checks theme and level files the way the game does when it loads them.
//
//   validate-levels [--themes DIR]... FILE_OR_FOLDER...
//
// The game's own themes (assets/themes, found as the game finds them) are checked first, then those of every --themes
// folder; the level files are then checked against the themes that passed. Folders of levels
// are searched for "*.json" files (not below them). Every problem is printed as
// "file: field: reason"; the exit status is 0 when every file is valid, 1 when any is not
// (or a path does not exist), and 2 when there were no level files to check.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "platform/storage/Assets.h"

int main(int argc, char** argv) {
    const char* usage = "usage: validate-levels [--themes DIR]... FILE_OR_FOLDER...\n";
    std::vector<std::string> paths;
    std::vector<std::filesystem::path> themes{tl::Assets::Folder() / "themes"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << usage
                      << "Checks the game's theme files, those of every --themes folder, and the level files named;\n"
                         "prints \"file: field: reason\" for every problem.\n";
            return 0;
        }
        if (arg == "--themes") {
            if (i + 1 == argc) {
                std::cerr << usage;
                return 2;
            }
            themes.emplace_back(argv[++i]);
            continue;
        }
        paths.push_back(arg);
    }
    if (paths.empty()) {
        std::cerr << usage;
        return 2;
    }
    return tl::LevelFileReader::ValidatePaths(paths, themes, std::cout, std::cerr);
}
