#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tl {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool automation = false;
    bool offscreen = false;
    bool verbose = false;
    bool trainTest = false;
    std::filesystem::path dataDir;   // empty: the default data folder
    std::filesystem::path assetDir;  // empty: found next to the program (platform/storage/Assets.h)
    std::vector<std::filesystem::path> levelDirs;
    std::vector<std::filesystem::path> themeDirs;
    // Folders besides the data folder where the automation driver may write (screenshots).
    std::vector<std::filesystem::path> outputDirs;
    std::optional<std::uint64_t> seed;
    double dt = 1.0 / 60.0;
    // Addresses of the configuration folder and the time endpoint (empty: none; see
    // services/ServicesConfig.h).
    std::string configUrl;
    std::string timeUrl;
    std::string cloudUrl;
    std::string scene;      // empty: the game's first scene
    long long frames = -1;  // headless without automation: how many frames to run (-1: until quit)
    // Size of the window (or the offscreen picture) in pixels.
    int width = 1280;
    int height = 720;
};

}  // namespace tl
