#pragma once

namespace tl {

// The one listener: its volume scales every player at once (0 silences the game, the
// background loop included, without stopping anything).
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
};

}  // namespace tl
