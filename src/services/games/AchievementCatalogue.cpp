/*
 * Keeps one fixed table that ties achievement tags to a slot, a measure and a threshold, and
 * answers lookups from it. The slot number links two families of ids: IdOf builds the dispatcher's
 * id from it, and GamesIds::ACH at slot - 1 gives the account's id. ForId accepts either one, and
 * Definitions passes both to the games service.
 */
#include "services/games/AchievementCatalogue.h"

#include "localization/LanguageHandler.h"
#include "services/games/GamesIds.h"

namespace {

using M = AchievementCatalogue::Measure;
using T = eACHIEVEMENTSTAG;

}  // namespace

const std::vector<AchievementCatalogue::Entry>& AchievementCatalogue::Entries() {
    // Built on the first call and kept for the run, so the pointers that ForTag and ForId return
    // stay valid. The train row's 0 is not compared with anything; its check uses the number of
    // trains on offer.
    static const std::vector<Entry> entries = {
        {T::Unlock_Level_6, 1, M::UnlockedLevels, 6, "Rookie Driver"},
        {T::Unlock_Level_11, 2, M::UnlockedLevels, 11, "Regular Driver"},
        {T::Unlock_Level_16, 3, M::UnlockedLevels, 16, "Seasoned Driver"},
        {T::Unlock_Level_21, 4, M::UnlockedLevels, 21, "Senior Driver"},
        {T::Unlock_Level_26, 5, M::UnlockedLevels, 26, "Master Driver"},
        {T::Unlock_Level_31, 6, M::UnlockedLevels, 31, "Line Legend"},
        {T::Unlock_AllTrains, 7, M::UnlockedTrains, 0, "Full Depot"},
        {T::Collect_50_Stars, 8, M::TotalStars, 50, "Star Collector"},
        {T::Collect_100_Stars, 9, M::TotalStars, 100, "Star Hoarder"},
        {T::Complete_All_Levels_With_3_Stars, 10, M::TotalStars, 105, "Perfect Career"},
    };
    return entries;
}

const AchievementCatalogue::Entry* AchievementCatalogue::ForTag(eACHIEVEMENTSTAG tag) {
    for (const Entry& e : Entries()) {
        if (e.tag == tag) return &e;
    }
    return nullptr;
}

const AchievementCatalogue::Entry* AchievementCatalogue::ForId(const std::string& id) {
    for (const Entry& e : Entries()) {
        // Slots count from 1 and the array from 0, so "trackline_achievement_7" and
        // "trackline_ach_0007" (ACH[6]) both find slot 7. A slot outside 1 to 15 would index past
        // the array.
        if (IdOf(e) == id || GamesIds::ACH[static_cast<std::size_t>(e.slot - 1)] == id) return &e;
    }
    return nullptr;
}

std::string AchievementCatalogue::IdOf(const Entry& entry) {
    return GamesIds::SlotId(entry.slot);
}

std::string AchievementCatalogue::Description(const Entry& entry) {
    switch (entry.measure) {
    case M::UnlockedLevels:
        return LanguageHandler::Format("Unlock level {0}", {std::to_string(entry.threshold)});
    case M::UnlockedTrains:
        return LanguageHandler::GetCurrentLanguageText("Unlock every train");
    case M::TotalStars:
        return LanguageHandler::Format("Collect {0} stars", {std::to_string(entry.threshold)});
    }
    // Reached when a Measure value has no case above; a new measure needs its own text there.
    return {};
}

std::vector<tl::GamesService::Definition> AchievementCatalogue::Definitions() {
    std::vector<tl::GamesService::Definition> out;
    for (const Entry& e : Entries()) out.push_back({IdOf(e), {GamesIds::ACH[static_cast<std::size_t>(e.slot - 1)]}, 0});
    return out;
}
