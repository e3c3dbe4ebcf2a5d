#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace tl {

class AutomationDriver;

// Start-up and the run loops shared by main() and the tests.
class App {
public:
    // The command line's folders and files, checked before anything starts: each problem is
    // one line on `err` ("trackline: --levels /x: ..."). False when there is any.
    static bool CheckOptions(const Options& options, std::ostream& err);
    // Data folder, log file, preference store, random seed, inspector paths, scenes and
    // templates. Returns false (with a message on stderr) when the game cannot start.
    static bool Start(const Options& options);
    // Loads the first scene (options.scene, else the game's own first scene).
    static bool LoadFirstScene(const Options& options);
    static int RunHeadless(const Options& options);
    // Serves the automation driver on stdin until quit, end of input or a stop signal, with
    // file writes kept to the data folder and the --output-dir folders. Returns the exit code.
    static int ServeAutomation(const Options& options, AutomationDriver& driver);
    // Sends the quit event and closes the stores.
    static void Shutdown();

    static const Options& options();
    static const char* FirstSceneName();
};

// Runs the game in a window; defined by the window layer.
int RunWindowed(const Options& options);

}  // namespace tl
