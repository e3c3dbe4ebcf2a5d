#pragma once

#include <string>
#include <vector>

#include "core/GameEnumerations.h"
#include "platform/sdk/GamesService.h"

// The game's achievements: which check unlocks which slot, and what the achievements page
// says about each. The slot's id is the dispatcher's id of that slot; the account id of the
// same number in GSConfig names the same achievement.
class AchievementCatalogue {
public:
    AchievementCatalogue() = delete;

    enum class Measure { UnlockedLevels, UnlockedTrains, TotalStars };

    struct Entry {
        eACHIEVEMENTSTAG tag;
        int slot;           // 1 to 10
        Measure measure;
        int threshold;      // the measure must be at least this; unlocked trains: every train offered
        std::string name;   // a key of the language table
    };

    // In the order the achievements page lists them.
    static const std::vector<Entry>& Entries();
    static const Entry* ForTag(eACHIEVEMENTSTAG tag);
    static const Entry* ForId(const std::string& id);
    // The dispatcher's id of the entry's slot.
    static std::string IdOf(const Entry& entry);
    // The line under the name: what the player has to do, in the current language.
    static std::string Description(const Entry& entry);
    static std::vector<tl::GamesService::Definition> Definitions();
};
