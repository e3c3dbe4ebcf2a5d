/*
 * Holds the table that describes the stored preference keys and answers lookups in it. GetInt
 * takes its default from IntWhenAbsent, which asks Find for the key's entry, and passes that
 * default on to the preference store. ForLevel builds the per-level keys that Find takes apart
 * again, so the two must agree on how a level number is written.
 */
#include "core/PreferenceKeys.h"

#include "platform/storage/PlayerPrefs.h"

const std::vector<PreferenceKeys::Entry>& PreferenceKeys::All() {
    // Built on the first call and kept until the program ends, so the pointers Find hands out stay
    // valid. Find returns the first match, so no per-level prefix may equal another one followed
    // by digits.
    static const std::vector<Entry> table = {
        {Coins, Type::Int, false, 0, "coin balance; 2500 on first run"},
        {Trains, Type::String, false, std::nullopt, "train unlock flags, \"1\" or \"0\" joined by \"#\""},
        {UnlockedLevels, Type::Int, false, 0, "highest unlocked level; 1 once level selection opened"},
        {StarsInLevelPrefix, Type::Int, true, 0, "best stars earned in the level (0-3)"},
        {ShownStarsInLevelPrefix, Type::Int, true, 0, "best stars of the level as the level buttons show them"},
        {TotalStars, Type::Int, false, 0, "sum of the best stars of all levels"},
        {CurrentLevel, Type::Int, false, 0, "level last started from level selection"},
        {VideosWatched, Type::Int, false, 5, "videos still to watch for the first video train"},
        {VideosWatched2, Type::Int, false, 7, "videos still to watch for the second video train"},
        {VideosWatched3, Type::Int, false, 10, "videos still to watch for the third video train"},
        {UnlockedTrains, Type::Int, false, 0,
         "number of unlocked trains, for the store and the all-trains achievement; no flow stores it, so it "
         "reads 0"},
        {UnlockedTrainsText, Type::String, false, std::nullopt, "no flow stores or reads it"},
        {LeaderboardScore, Type::Int, false, 0, "score for the leaderboard; no flow stores or reads it"},
        {UnusedCoins, Type::Int, false, 0, "not the coin balance; no flow stores or reads it"},
        {OpenedLevelGate, Type::Int, false, 0,
         "level of the last gate opened with stars or coins; levels past the next gate stay shut"},
        {PendingCoinPurchase, Type::String, false, std::nullopt,
         "a coin purchase in progress: what, which, price and the balance before, joined by \"#\""},
        {Sounds, Type::Int, false, 0, "1 = all sound muted"},
        {LanguageIndex, Type::Int, false, 0, "column of the language table in use"},
        {TutorialDone, Type::Int, false, 0, "1 = the first-level tutorial was finished"},
        {TutorialComplete, Type::Int, false, 0, "1 = the last tutorial hint was acknowledged"},
        {SwitchHintShown, Type::Int, false, 0, "1 = the player was shown how to take a junction with the switch slider"},
        {DoneWithRating, Type::Int, false, 0, "1 = the player chose to rate the app"},
        {CancelRating, Type::Int, false, 0, "1 = the player dismissed the rate pop-up"},
        {Rated, Type::Int, false, 0,
         "whether the app was rated, for the service facade; no flow stores it (the save data's isRated "
         "is what the rating flows keep)"},
        {FbLike, Type::String, false, std::nullopt, "\"Done\" once taken; only presence counts"},
        {Subscribe, Type::String, false, std::nullopt, "\"Done\" once taken; only presence counts"},
        {Follow, Type::String, false, std::nullopt, "\"Done\" once taken; only presence counts"},
        {FirstRunMarker, Type::Int, false, 0, "-1 once the first-run values were stored"},
        {CollectedCounts, Type::IntArray, false, std::nullopt, "achievement counters"},
        {NotificationIds, Type::String, false, std::nullopt, "scheduled reminder ids joined by \"#\""},
        {PlayerName, Type::String, false, std::nullopt, "signed-in player's name"},
        {LoginType, Type::Int, false, 0, "how the player signed in"},
        {PreviousPackage, Type::String, false, std::nullopt, "last promoted app"},
        {LastDownloadTime, Type::String, false, std::nullopt, "date of the last promotion download"},
        {InstallCounted, Type::String, false, std::nullopt, "\"Increased\" once the install was counted"},
        {AnalyticsOff, Type::Int, false, 0, "1 = the player switched analytics off: nothing recorded or sent"},
    };
    return table;
}

const PreferenceKeys::Entry* PreferenceKeys::Find(std::string_view key) {
    // Whole names go first: "videosWatched2" has its own entry, with default 7. A bare per-level
    // prefix is no stored key; this pass skips it and the next wants something after it.
    for (const Entry& e : All()) {
        if (!e.perLevel && e.key == key) return &e;
    }
    for (const Entry& e : All()) {
        // The length test leaves at least one character after the prefix, which front() below
        // needs: it is undefined on an empty view.
        if (!e.perLevel || key.size() <= e.key.size() || key.substr(0, e.key.size()) != e.key) continue;
        const std::string_view digits = key.substr(e.key.size());
        // ForLevel writes level 7 as "7", not "07", so a leading zero marks a key of some other
        // origin. The same test refuses level 0.
        if (digits.front() == '0') continue;
        bool allDigits = true;
        for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
        // A sign or a letter in the rest, as in "-1" or "7x", rules this entry out and the search
        // goes on.
        if (allDigits) return &e;
    }
    return nullptr;
}

// Gives 0 both for a key outside the table and for an entry without a default, such as a string
// key.
int PreferenceKeys::IntWhenAbsent(std::string_view key) {
    const Entry* e = Find(key);
    return e && e->whenAbsent ? *e->whenAbsent : 0;
}

// A missing "videosWatched3" reads as 10 here; a direct read of the store must be given that
// default by its caller.
int PreferenceKeys::GetInt(const std::string& key) { return tl::PlayerPrefs::GetInt(key, IntWhenAbsent(key)); }

// The level is not checked. StarsInLevelPrefix with 12 gives "StarsGainedInEachLevel12", which
// Find leads back to the prefix's entry.
std::string PreferenceKeys::ForLevel(std::string_view prefix, int level) {
    return std::string(prefix) + std::to_string(level);
}
