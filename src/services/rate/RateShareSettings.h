#pragma once

#include <string>

#include "core/ServiceEnumerations.h"

struct BaseData;

// What rating and sharing read and remember: the base document, the address rating leads to,
// the text configured for each share target, which levels invite, and whether the player
// has rated, which outlives the run.
class RateShareSettings {
public:
    // The base document, once the configuration is in; nothing before.
    static const BaseData* Config();

    // Where rating leads: the app's page in the store, on the web (https), for the app id
    // the run is configured with.
    static std::string RatingAddress();

    // The text configured for a share target: Facebook's for Facebook and Instagram, Twitter's
    // and WhatsApp's for theirs. Empty for the system share and where nothing is configured.
    static std::string ConfiguredShareText(NativeShare target);

    // Whether the player has rated, or declined for good: the save data says so, or one of
    // the two stored keys does (they are written at once, so a run killed right after the
    // answer still remembers it).
    static bool HasRated();
    // Remembers the answer: the save data's flag (saved now) and the stored key of a rating
    // (`declined` false) or of a refusal.
    static void MarkRated(bool declined);

    // Whether the rate invitation belongs after this level.
    static bool RateInvitedAt(int levelNumber);
    static bool ShareInvitedAt(int levelNumber);

};
