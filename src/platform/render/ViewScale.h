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

    // When to draw smaller and when larger again.
    struct Pace {
        double budgetSeconds;     // frames slower than this on average: smaller
        double spareSeconds;      // quicker than this: larger, a step at a time
        int framesBeforeLarger;   // frames that must have been quick before each step up
        // Down a step at a time rather than as far as the frame time says: a missed refresh
        // doubles a frame's time whatever the view costs.
        bool stepDown = false;
    };
    // Nothing waits for a display (offscreen, or without vertical sync): frames are aimed well
    // inside a 60th of a second, so that the odd slow one still fits.
    static Pace Unpaced() { return {0.0145, 0.0145 * 0.7, 12}; }
    // Shown in step with a display that refreshes every `refreshSeconds`: frames that fit take
    // exactly that long, so only a missed refresh says the view costs too much, and a step up
    // is tried only after a couple of seconds that all fit.
    static Pace Display(double refreshSeconds) { return {refreshSeconds * 1.15, refreshSeconds * 1.05, 120, true}; }

    explicit ViewScale(Pace pace = Unpaced()) : pace_(pace) {}

    float scale() const { return scale_; }
    // Takes the time since the last frame began; answers the scale for the next frame.
    float Next(double frameSeconds);
    void Reset();

private:
    Pace pace_;
    float scale_ = 1.0f;
    double average_ = 0.0;  // of recent frame times
    int frames_ = 0;        // since the scale last changed
};

}  // namespace tl
