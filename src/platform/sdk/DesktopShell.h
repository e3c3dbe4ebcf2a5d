#pragma once

#include <string>
#include <vector>

namespace tl {

// The desktop's clipboard, where the native companion puts what a phone would share. Only runs
// with a player's own window reach it (the window turns it on); headless and offscreen runs,
// and tests, only record the texts, so a test never overwrites the clipboard. (Web pages open
// through UrlOpener.)
class DesktopShell {
public:
    // Puts the text on the clipboard. Answers whether it was taken.
    static bool CopyToClipboard(const std::string& text);

    static void SetDesktopAvailable(bool available);
    // What was copied since the last Reset (tests, the automation driver).
    static const std::vector<std::string>& CopiedTexts();
    static void Reset();
};

}  // namespace tl
