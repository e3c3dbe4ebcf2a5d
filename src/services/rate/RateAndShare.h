#pragma once

#include <string>

// When the game invites the player to rate it or to share it (the levels the base
// configuration document lists), and the memory that the player has rated, which outlives the
// run. What a share passes and where rating leads are in RateShareSettings.
class RateAndShare {
public:
    // The message of the native rate alert and its buttons.
    static constexpr const char* kRateMessage = "Please Rate this game";
    static constexpr const char* kRateYes = "Rate US";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kShareYes = "Share";

    // The native alerts: the rate question, and the share question with the configured
    // message. The level forms ask only at a level the configuration lists (the rate one also
    // only while the rate invitation is enabled and the player has not rated).
    static void ShowRatePopUp();
    static void ShowRatePopUp(int levelNumber);
    static void ShowSharePopUp();
    static void ShowSharePopUp(int levelNumber);
    // A second after the level-complete pop-up: the star rate pop-up at a listed level while
    // the player has not rated, and the share question at a listed level (after the rate
    // pop-up has closed, when both belong to the same level).
    static void CheckAfterLevelComplete(int levelNumber);
};
