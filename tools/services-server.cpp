// Serves the game's configuration documents, the promoted games' pictures and the server time
// from a folder on this machine, for trying the online start-up by hand:
//
//   build/debug/tools/services-server --folder assets/config --port 8080
//   build/debug/trackline --config-url http://127.0.0.1:8080 --time-url http://127.0.0.1:8080/time
//
// The switches make it fail the ways a real server can.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "servicesserver/ServicesServer.h"

namespace {
// Set from a signal handler, where a volatile sig_atomic_t is one of the few objects that may be
// written; main reads it after each wake-up.
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
    CLI::App cli{"Trackline services server: configuration documents and server time on loopback"};
    std::string folder = TRACKLINE_ASSET_DIR "/config";
    int port = 8080;
    std::vector<std::string> missing, notJson, redirect, oversize, truncated, oversizePicture;
    services_server::Faults faults;
    cli.add_option("--folder", folder, "Folder holding CommonData.json and BaseData.json")->capture_default_str();
    cli.add_option("--port", port, "Port on 127.0.0.1 (0: any free one)")->capture_default_str();
    // Names match the request path without its leading slash: "icons/a.png" stands for
    // /icons/a.png. A file named under several switches gets the first of missing, not-json,
    // redirect-http and oversize.
    cli.add_option("--missing", missing, "Answer 404 for this file");
    cli.add_option("--not-json", notJson, "Answer a page that is not JSON for this file");
    cli.add_option("--redirect-http", redirect, "Redirect this file to a plain http address elsewhere");
    cli.add_option("--oversize", oversize, "Answer 1 MiB for this file");
    cli.add_option("--truncate", truncated, "Answer only the first half of this picture");
    cli.add_option("--oversize-picture", oversizePicture, "Answer this picture padded to 3 MiB");
    cli.add_option("--time", faults.timeText, "Body of /time (default: the time now, as dd-mm-yyyy#hh:mm:ss)");
    cli.add_flag("--hang", faults.hang, "Accept connections and never answer");
    // Returns from main on --help or a bad option. The lists are empty until this has run, so the
    // sets are filled after it.
    CLI11_PARSE(cli, argc, argv);
    faults.missing = {missing.begin(), missing.end()};
    faults.notJson = {notJson.begin(), notJson.end()};
    faults.redirectHttp = {redirect.begin(), redirect.end()};
    faults.oversize = {oversize.begin(), oversize.end()};
    faults.truncated = {truncated.begin(), truncated.end()};
    faults.oversizePicture = {oversizePicture.begin(), oversizePicture.end()};

    // The constructor copies the faults, binds and starts the serving thread, so every switch must
    // be in place by now.
    services_server::Server server(folder, faults, port);
    // A failed bind leaves -1; port 0 has become the real port.
    if (server.port() <= 0) {
        std::cerr << "services-server: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    // url() carries the bound port, so --port 0 shows the one chosen; endl flushes it before the
    // wait.
    std::cout << "services-server: " << server.url() << " serving " << folder << " (Ctrl+C stops)" << std::endl;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) pause();
    // Joins the serving thread; the destructor's second Stop then returns at once.
    server.Stop();
    return 0;
}
