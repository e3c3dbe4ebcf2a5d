/*
 * Reads the command line into one Options object, refuses combinations that make no sense, starts
 * the app and hands over to one run: the train test, the headless run or the windowed one. The
 * combinations are checked before App::Start, so a refused command line starts nothing. Those
 * refusals and a failed start exit with 2; after a successful start the exit code is that of the
 * chosen run.
 */
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/TrainTestHook.h"

#ifndef TRACKLINE_VERSION
#define TRACKLINE_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    tl::Options o;
    CLI::App cli{"Trackline - drive a train from station to station."};
    cli.set_version_flag("--version", std::string("trackline ") + TRACKLINE_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window (no rendering, no sound device)");
    cli.add_flag("--automation", o.automation,
                 "Serve JSON commands on stdin, one answer per line on stdout (with --headless)");
    cli.add_flag("--offscreen", o.offscreen, "Render without a display (for screenshots)");
    cli.add_option("--data-dir", o.dataDir, "Folder for the player's data (default: $XDG_DATA_HOME/trackline)");
    cli.add_option("--assets", o.assetDir, "Folder with the game's assets");
    cli.add_option("--levels", o.levelDirs, "Extra folder of level files that add to or override the game's own");
    cli.add_option("--themes", o.themeDirs, "Extra folder of theme files that add to or override the game's own");
    cli.add_option("--output-dir", o.outputDirs,
                   "Folder where the automation driver may write too (screenshots); the data folder always");
    cli.add_option("--seed", o.seed, "Seed for the random source (default: from the clock)");
    // CLI11's ranges let a NaN through (every comparison with it is false).
    cli.add_option("--dt", o.dt, "Frame time in seconds for headless runs, from 0.0001 to 1")
        ->check([](const std::string& v) -> std::string {
            double d = 0.0;
            std::istringstream in(v);
            // CLI11 takes an empty string as valid and other text as the error. The peek makes
            // sure the whole argument was read: "0.02s" yields 0.02 but leaves the s, so it is
            // refused.
            if (in >> d && in.peek() == EOF && std::isfinite(d) && d >= 0.0001 && d <= 1.0) return {};
            return "expected a number of seconds from 0.0001 to 1";
        });
    cli.add_option("--scene", o.scene, "Scene to start in");
    cli.add_option("--config-url", o.configUrl, "Address of the folder with the configuration documents (default: none, offline)");
    cli.add_option("--time-url", o.timeUrl, "Address of the server time (default: none, the device time)");
    cli.add_option("--cloud-url", o.cloudUrl, "Address of the folder that keeps the cloud save (default: services.json's cloudUrl, else off)");
    cli.add_option("--frames", o.frames, "Headless without automation: stop after this many frames")
        ->check(CLI::NonNegativeNumber);
    // One option fills two fields, so the text is kept here and split into width and height after
    // parsing.
    std::string size;
    cli.add_option("--size", size, "Window or offscreen picture size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(v);
            // The separator must be a small x, so "1280X720" is refused. The stream skips blanks
            // before each part, so "1280 x 720" in quotes passes, while a trailing blank fails the
            // peek.
            if (in >> w >> x >> h && x == 'x' && in.peek() == EOF && w >= 64 && h >= 64 && w <= 8192 && h <= 8192)
                return {};
            return "expected WIDTHxHEIGHT, each from 64 to 8192 (for example 2400x1080)";
        });
    cli.add_flag("--verbose", o.verbose, "Copy the engine log to stderr");
    cli.add_flag("--train-test", o.trainTest,
                 "Drive each offered train to top speed and brake it to rest; print one line per train");
    // The macro returns from main itself on --help, --version or a parse error, so the code below
    // runs after a successful parse.
    CLI11_PARSE(cli, argc, argv);
    // Without --size the width and height in Options keep their defaults. The check has already
    // accepted this text, so splitting it again needs no error handling.
    if (!size.empty()) {
        char x = 0;
        std::istringstream(size) >> o.width >> x >> o.height;
    }

    if (o.headless && o.offscreen) {
        // Headless runs draw nothing at all; offscreen runs draw into a picture without a
        // window. Asking for both is asking for two different runs.
        std::cerr << "trackline: --headless and --offscreen do not go together: drop --headless to render without a "
                     "window (screenshots), or drop --offscreen to run without rendering\n";
        return 2;
    }
    if (o.automation && !o.headless && !o.offscreen) {
        std::cerr << "trackline: --automation needs --headless or --offscreen\n";
        return 2;
    }
    if (!tl::App::Start(o)) return 2;
    // The test comes before the other runs, even when --headless is given. Its result is kept
    // across Shutdown so that it becomes the exit code.
    if (o.trainTest) {
        const int code = tl::RunTrainTestHook(std::cout);
        tl::App::Shutdown();
        return code;
    }
    if (o.headless) return tl::App::RunHeadless(o);
    // Offscreen runs come this way too, since only --headless branches off above.
    return tl::RunWindowed(o);
}
