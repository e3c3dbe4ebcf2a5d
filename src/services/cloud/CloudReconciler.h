#pragma once

#include <optional>
#include <string>

#include "progress/GameData.h"

// Decides what a sign-in does with the local save record and the cloud copy.
//
// The record holds flags that only ever turn on (a promotion code was redeemed, the player
// rated the app or declined for good) and this device's cache of promoted games, which
// describes pictures downloaded into this data folder. So:
//   - no cloud copy: the local record (a new one when there is none) is uploaded;
//   - no local record: the cloud copy's flags are adopted, nothing is uploaded;
//   - both: the local record is kept, and a flag the cloud copy has on stays on, so another
//     device's progress is never lost; it is uploaded unless the cloud copy is the same;
//   - the cache of promoted games always stays this device's own: taking another device's
//     would claim pictures this folder does not hold, and they would never be fetched.
// A copy that is not save data (not ASCII, not a JSON object of the record's fields) is
// logged, never adopted and never replaced: the readable copy carries on where it is.
class CloudReconciler {
public:
    CloudReconciler() = delete;

    struct Outcome {
        GameData record;      // the record to use and save locally
        bool upload = false;  // the cloud copy is to be replaced by `record`
        // Why a copy was not taken (empty when it was, or when there was none).
        std::string cloudProblem;
        std::string localProblem;
    };

    // `localText`: the local record's JSON, empty when there is none; `cloudBytes`: the cloud
    // copy as stored, empty when there is none.
    static Outcome Reconcile(const std::string& localText, const std::string& cloudBytes);

    // The cloud copy as a record, or why not.
    static std::optional<GameData> ParseCloud(const std::string& bytes, std::string& problem);
};
