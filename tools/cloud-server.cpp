// Keeps a cloud save on this machine, as a WebDAV folder would, for trying the game's cloud
// save by hand:
//
//   build/debug/tools/cloud-server --port 8090
//   build/debug/trackline --cloud-url http://127.0.0.1:8090/saves --data-dir /tmp/device-a
//
// Files live in memory for the server's run. The switches make it fail the ways a real
// server can.
#include <csignal>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "servicesserver/CloudServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
    CLI::App cli{"Trackline cloud server: saved games with ETags and conditional writes on loopback"};
    int port = 8090;
    cloud_server::Faults faults;
    cli.add_option("--port", port, "Port on 127.0.0.1 (0: any free one)")->capture_default_str();
    cli.add_flag("--down", faults.unavailable, "Answer every request with 503 Service Unavailable");
    cli.add_option("--slow", faults.delaySeconds, "Wait this many seconds before every answer");
    cli.add_flag("--garbage", faults.garbage, "Answer every read with a page that is not save data");
    cli.add_option("--user", faults.user, "Ask for basic authentication with this user");
    cli.add_option("--password", faults.password, "... and this password");
    CLI11_PARSE(cli, argc, argv);

    cloud_server::Server server(faults, port);
    if (server.port() <= 0) {
        std::cerr << "cloud-server: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    std::cout << "cloud-server: saved games in " << server.url() << " (Ctrl+C stops)" << std::endl;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop) pause();
    server.Stop();
    return 0;
}
