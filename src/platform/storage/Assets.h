#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tl {

// The game's read-only files (levels, train templates, sounds, the interface font): one
// folder, found the same way by the game, its tools, its tests and its benchmarks.
//
// Unless a folder is chosen (--assets), it is looked for next to the program: "assets" beside
// it (the build puts the game there), one folder up (the build's tests/, tools/ and bench/
// programs), and the installed layout (<prefix>/bin/trackline with
// <prefix>/share/trackline/assets). Nothing depends on the working directory.
class Assets {
public:
    // The folder in use; empty when no candidate holds the game's assets.
    static const std::filesystem::path& Folder();
    // Chooses the folder (an empty path looks again).
    static void SetFolder(const std::filesystem::path& folder);
    // The places looked at, in order.
    static std::vector<std::filesystem::path> Candidates();
    // Why `folder` cannot serve as the game's assets ("levels/ is missing"); empty when it can.
    static std::vector<std::string> Problems(const std::filesystem::path& folder);
    // The folders every asset folder holds.
    static constexpr const char* kRequired[] = {"levels", "trains", "sounds"};
};

}  // namespace tl
