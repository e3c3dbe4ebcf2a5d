/*
 * Keeps one process-wide size and dpi, with a version counter that goes up only when a stored
 * value really changes.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace tl {
namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    unsigned version = 1;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
unsigned Screen::version() { return S().version; }

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0; negative sizes are nonsense from a broken caller.
    width = std::max(0, width);
    height = std::max(0, height);
    ScreenState& s = S();
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

void Screen::SetDpi(float dpi) {
    ScreenState& s = S();
    // The negated test also refuses NaN, for which every comparison is false.
    if (!(dpi > 0.0f) || s.dpi == dpi) return;
    s.dpi = dpi;
    ++s.version;
}

void Screen::Reset() {
    // Both calls skip values already in place, so a reset raises the version by 0, 1 or 2.
    SetSize(kDefaultWidth, kDefaultHeight);
    SetDpi(kDefaultDpi);
}

}  // namespace tl
