#pragma once

namespace tl {

// The share of the screen's width and height the 3D view is drawn at, adapted to keep frames
// within their budget: a slow machine (a phone's two cores drawing in software) gets a softer
// picture at a steady rate rather than a sharp one that stutters. The interface is always drawn
// at full size. Fed with the time between successive frames; long gaps (loading, a paused
// window) are ignored.
class ViewScale {
public:
    // Below this the land's edges and the buildings' windows turn blocky at 1280 x 720.
    static constexpr float kMinimum = 0.7f;
    static constexpr float kStep = 0.05f;
    // Frames are aimed this far inside a 60th of a second, so that the odd slow one still fits.
    static constexpr double kBudgetSeconds = 0.0145;

    float scale() const { return scale_; }
    // Takes the time since the last frame began; answers the scale for the next frame.
    float Next(double frameSeconds);
    void Reset();

private:
    float scale_ = 1.0f;
    double average_ = 0.0;  // of recent frame times
    int frames_ = 0;        // since the scale last changed
};

}  // namespace tl
