#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one home of every key the game keeps in the preference store: its name, its type, the
// value it reads as when absent and what it means. Each name is spelt here and nowhere else;
// the older holders (GlobalVariables::sTotalUnlockedLevels, GameConstants::COINS_PLAYERPREF,
// GameConstants_Velmora::RATED, GameEnums::FB_Like, ...) are constant references to these
// strings, so code may use either name and nothing can change a key at run time.
//
// The names keep their historical spellings ("UnloackedLevelsCount", "CanclRating..."):
// renaming one would make every player's stored progress invisible to the game. A key that
// no flow stores or reads yet is still listed, and its meaning says so, so that whoever
// builds that flow finds the name, type and default here.
class PreferenceKeys {
public:
    PreferenceKeys() = delete;

    enum class Type { Int, String, IntArray };

    struct Entry {
        std::string_view key;            // for a per-level key, the prefix
        Type type;
        bool perLevel;                   // key = prefix + level number in decimal, 1 to 30
        std::optional<int> whenAbsent;   // ints: the default read; strings and arrays: nothing
        std::string_view meaning;
    };

    // Progress and economy.
    static inline const std::string Coins = "sTotalCoinsAvaliable";
    static inline const std::string Trains = "TRAINS";
    static inline const std::string UnlockedLevels = "UnloackedLevelsCount";
    static inline const std::string StarsInLevelPrefix = "StarsGainedInEachLevel";
    static inline const std::string ShownStarsInLevelPrefix = "Qovra_StarLevel";
    static inline const std::string TotalStars = "TotalStarsGainedInAllLevels";
    static inline const std::string CurrentLevel = "CurrentLevel_Playerpref";
    static inline const std::string VideosWatched = "videosWatched";
    static inline const std::string VideosWatched2 = "videosWatched2";
    static inline const std::string VideosWatched3 = "videosWatched3";
    static inline const std::string UnlockedTrains = "UnlockedTrainCount";
    static inline const std::string UnlockedTrainsText = "UnlockedTrainString";
    static inline const std::string LeaderboardScore = "GameScoreforLeaderboard";
    // Not the coin balance (that is Coins); a name kept only because GlobalVariables offers it.
    static inline const std::string UnusedCoins = "CoinsAvalaibleInGame";
    // The last level gate the player opened (6, 11, ... 46); absent until the first opening of
    // level selection decides it.
    static inline const std::string OpenedLevelGate = "OpenedLevelGate";
    // A coin purchase between its first and last write, so a start after a crash can finish it.
    static inline const std::string PendingCoinPurchase = "PendingCoinPurchase";

    // Settings and one-time flags.
    static inline const std::string Sounds = "CheckForSounds";
    static inline const std::string LanguageIndex = "LanguageIndex";
    static inline const std::string TutorialDone = "Qovra_TutorialDone";
    static inline const std::string TutorialComplete = "TutorialComplete";
    static inline const std::string SwitchHintShown = "SwitchHintShown";
    static inline const std::string DoneWithRating = "DoneWithRating";
    static inline const std::string CancelRating = "CanclRatingForCurrentGame";
    static inline const std::string Rated = "RATED";
    static inline const std::string FbLike = "FBlike";
    static inline const std::string Subscribe = "subscribe";
    static inline const std::string Follow = "follow";
    static inline const std::string FirstRunMarker = "PlayerPref";

    // Keys of the services.
    static inline const std::string CollectedCounts = "objCollectedCount";
    static inline const std::string NotificationIds = "NotificationIds";
    static inline const std::string PlayerName = "player_name";
    static inline const std::string LoginType = "login_page_authetication_type";
    static inline const std::string PreviousPackage = "previous_pkg";
    static inline const std::string LastDownloadTime = "last_download_time";
    static inline const std::string InstallCounted = "CountIncreasedOnInstall";
    static inline const std::string AnalyticsOff = "AnalyticsOff";

    // Values written by the first-run seeding.
    static constexpr int kStartingCoins = 2500;
    static constexpr int kFirstRunDone = -1;

    // The whole table, in a fixed order.
    static const std::vector<Entry>& All();
    // The table entry of a stored key (a per-level key finds its prefix's entry).
    static const Entry* Find(std::string_view key);
    // The value an int key reads as when absent: 5, 7 and 10 for the video counters, 0 for
    // every other int key (and for keys that are not in the table).
    static int IntWhenAbsent(std::string_view key);
    // Reads an int key with the default the table gives it.
    static int GetInt(const std::string& key);
    // A per-level key: the prefix followed by the level number without leading zeros.
    static std::string ForLevel(std::string_view prefix, int level);
};
