#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tl {

// Hands an address to the system's browser. Only https addresses ever leave the game:
// anything else is refused and logged, whoever asked. Runs without a display only record
// what would have been opened (tests read `Opened`).
class UrlOpener {
public:
    // True when the address was handed on (or recorded).
    static bool OpenHttps(const std::string& url);
    // Windowed runs hand addresses to the desktop; others only record them.
    static void UseSystemBrowser(bool use);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace tl
