#pragma once

#include <string>

#include "core/ServiceEnumerations.h"

struct BaseData;

// Rating and sharing: when the game invites the player to rate it or to share it (the
// levels the base configuration document lists), what a share passes to each target, where
// rating leads, and the memory that the player has rated, which outlives the run.
class RateAndShare {
public:
    // The message of the native rate alert and its buttons.
    static constexpr const char* kRateMessage = "Please Rate this game";
    static constexpr const char* kRateYes = "Rate US";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kShareYes = "Share";

    // The base document, once the configuration is in; nothing before.
    static const BaseData* Config();

    // Where rating leads: the app's page in the store, on the web (https), for the app id
    // the run is configured with.
    static std::string RatingAddress();

    // Whether the player has rated, or declined for good: the save data says so, or one of
    // the two stored keys does (they are written at once, so a run killed right after the
    // answer still remembers it).
    static bool HasRated();
    // Remembers the answer: the save data's flag (saved now) and the stored key of a rating
    // (`declined` false) or of a refusal.
    static void MarkRated(bool declined);

    // The text a share passes to a target: the configured text for the app targets (the
    // Facebook text for Instagram too), the game's message with its store link for the
    // system share, and for an app target without a configured text.
    static std::string ShareText(NativeShare target);

    // The native alerts: the rate question, and the share question with the configured
    // message. The level forms ask only at a level the configuration lists (the rate one also
    // only while the rate invitation is enabled and the player has not rated).
    static void ShowRatePopUp();
    static void ShowRatePopUp(int levelNumber);
    static void ShowSharePopUp();
    static void ShowSharePopUp(int levelNumber);
    // Whether the rate invitation belongs after this level.
    static bool RateInvitedAt(int levelNumber);
    static bool ShareInvitedAt(int levelNumber);

    // A second after the level-complete pop-up: the star rate pop-up at a listed level while
    // the player has not rated, and the share question at a listed level (after the rate
    // pop-up has closed, when both belong to the same level).
    static void CheckAfterLevelComplete(int levelNumber);
};
