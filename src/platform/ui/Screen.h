#pragma once

namespace tl {

// The size of the screen (or window) in pixels. The window sets it when it opens and on
// every resize; headless runs and tests keep the default of 1920 x 1080 unless they set it.
class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;
    static constexpr float kDefaultDpi = 96.0f;

    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Back to 1920 x 1080 at 96 dpi (tests).
    static void Reset();
    // Bumped on every change of size or dpi, so layouts know when to refit.
    static unsigned version();
};

}  // namespace tl
