#pragma once

#include <string>
#include <vector>

namespace tl {

// What the desktop gives the native companion in place of a phone's: the system browser for
// web pages and the clipboard for sharing. Only runs with a window reach the real desktop
// (the window turns it on); headless and offscreen runs, and tests, only record what would
// have happened, so a test never opens a browser or overwrites the clipboard.
class DesktopShell {
public:
    // Whether `url` is an address the game may open: https only, with a host.
    static bool IsHttpsAddress(const std::string& url);

    // Opens an https address in the system browser; any other address is refused with a log
    // line. Answers whether it was taken.
    static bool OpenUrl(const std::string& url);
    // Puts the text on the clipboard. Answers whether it was taken.
    static bool CopyToClipboard(const std::string& text);

    static void SetDesktopAvailable(bool available);
    // What was opened and copied since the last Reset (tests, the automation driver).
    static const std::vector<std::string>& OpenedUrls();
    static const std::vector<std::string>& CopiedTexts();
    static void Reset();
};

}  // namespace tl
