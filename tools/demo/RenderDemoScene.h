#pragma once

namespace tl {

// "RenderDemo": a straight test line through open country with a station platform and a
// train standing at it, seen from behind and above the train, under a clear day's sky.
// Used to look at the renderer and by the render test and benchmark.
void RegisterRenderDemoScene();

// Where the demo puts things, for tests that check the picture.
struct RenderDemoLayout {
    static constexpr float kTrainFrontZ = 70.0f;
    static constexpr float kPlatformStartZ = 20.0f;
    static constexpr float kPlatformLength = 90.0f;
    static constexpr float kTrackStartZ = -150.0f;
    static constexpr float kTrackEndZ = 900.0f;
};

}  // namespace tl
