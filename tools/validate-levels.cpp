// Checks level files the way the game does when it loads them.
//
//   validate-levels FILE_OR_FOLDER...
//
// Folders are searched for "*.json" files (not below them). Every problem is printed as
// "file: field: reason"; the exit status is 0 when every file is valid, 1 when any is not
// (or a path does not exist), and 2 when there was nothing to check.
#include <iostream>
#include <string>
#include <vector>

#include "data/levels/LevelFileReader.h"

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << "usage: validate-levels FILE_OR_FOLDER...\n"
                         "Checks level files; prints \"file: field: reason\" for every problem.\n";
            return 0;
        }
        paths.push_back(arg);
    }
    if (paths.empty()) {
        std::cerr << "usage: validate-levels FILE_OR_FOLDER...\n";
        return 2;
    }
    return tl::LevelFileReader::ValidatePaths(paths, std::cout, std::cerr);
}
