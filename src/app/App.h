#pragma once

#include <filesystem>

#include "app/Options.h"

namespace tl {

// Start-up and the run loops shared by main() and the tests.
class App {
public:
    // Data folder, log file, preference store, random seed, inspector paths, scenes and
    // templates. Returns false (with a message on stderr) when the game cannot start.
    static bool Start(const Options& options);
    // Loads the first scene (options.scene, else the game's own first scene).
    static bool LoadFirstScene(const Options& options);
    static int RunHeadless(const Options& options);
    // Sends the quit event and closes the stores.
    static void Shutdown();

    static const std::filesystem::path& AssetDir();
    static const Options& options();
    static const char* FirstSceneName();
};

// Runs the game in a window; defined by the window layer.
int RunWindowed(const Options& options);

}  // namespace tl
