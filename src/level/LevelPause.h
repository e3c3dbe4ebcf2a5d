#pragma once

#include "core/GameEnumerations.h"

namespace tl {
class Component;
}
class LevelScreen;

// Holding the level still: the pause pop-up, and the short hold before a pause or a tutorial
// hint stops time, after which the state becomes the one asked for (_ExitState).
class LevelPause {
public:
    LevelPause(tl::Component& host, LevelScreen& screen) : host_(host), screen_(screen) {}

    // State to enter once a delayed pause takes effect, or to restore when the exit pop-up
    // closes.
    eGAME_STATE _ExitState = eGAME_STATE::Pause;

    void OnPauseClick();
    void EnablePausePopUp();
    // Stops time and enters _ExitState.
    void SetDelayOnPause();
    void makedelaypause();
    void ClosePausePopUp();

private:
    tl::Component& host_;
    LevelScreen& screen_;
};
