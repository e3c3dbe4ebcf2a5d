#pragma once

#include <string>
#include <vector>

namespace tl {

// Opens a web page outside the game: on desktop the system browser (SDL_OpenURL); the Android
// port replaces the body of Open with its own intent.
//
// Only well-formed https addresses are opened: a page of ours must never be reached over plain
// http, and nothing else (file:, javascript:, a custom scheme, an address with a user name that
// hides its real host) leaves the game. Anything refused is said in the log and answers false.
//
// Runs without a display (headless, offscreen, tests) record the accepted addresses instead of
// opening them, so a test run never starts a browser; the windowed game turns recording off.
class UrlOpener {
public:
    // True when the page was handed to the system (or recorded); false when refused or when
    // the system could not open it.
    static bool Open(const std::string& url);
    // Why `url` would be refused, or empty when it would be opened.
    static std::string Refusal(const std::string& url);

    // On by default; the windowed game switches it off.
    static void SetRecording(bool recording);
    static bool Recording();
    // The addresses accepted since the last ClearRecord, oldest first.
    static const std::vector<std::string>& Opened();
    static void ClearRecord();
};

}  // namespace tl
