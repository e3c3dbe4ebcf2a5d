#pragma once

// The click of a menu button, unless the player muted the game ("CheckForSounds" = 1).
// One player serves the whole run, so a click that starts a scene change is still heard.
class MenuClickSound {
public:
    MenuClickSound() = delete;
    static void Play();
};
