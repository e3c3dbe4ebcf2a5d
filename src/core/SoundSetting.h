#pragma once

// The player's sound switch, one setting for every sound of the game: stored under
// "CheckForSounds" (1 = muted; anything else, a missing key included, is sound on) and applied
// through the listener's volume, so music, engine, traffic and effects fall silent at once
// without any player being stopped. Every scene applies it when it starts; the settings page
// and the pause menu toggle it.
class SoundSetting {
public:
    SoundSetting() = delete;

    static constexpr int kMuted = 1;

    static bool Muted();
    // The listener's volume: 0 when muted, else 1.
    static void Apply();
    // Mutes when sound is on and the other way round, stores it at once and applies it.
    // Answers whether sound is now muted.
    static bool Toggle();
};
