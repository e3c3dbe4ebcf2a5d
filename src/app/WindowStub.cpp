/*
 * Answers a request for a windowed run with advice on stderr and exit code 3.
 */
#include <iostream>

#include "app/App.h"

namespace tl {

int RunWindowed(const Options&) {
    std::cerr << "trackline: this build has no renderer yet, so it cannot open a window.\n"
                 "Run it with --headless (and --automation to drive it from stdin).\n";
    return 3;
}

}  // namespace tl
