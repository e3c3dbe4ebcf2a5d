/*
 * Turns stored progress into achievement submissions. A finished level or an unlocked train first
 * refreshes the stored train count, then CheckAll sends the catalogue's tags through
 * CheckForAchievements, which reads the saved totals and passes the slot to the dispatcher when
 * the condition holds. The count has to be written before the check, which does not look at the
 * train list itself. Nothing here remembers earlier submissions, so a condition that still holds
 * is submitted again at the next check.
 */
#include "services/games/AchievementsHandler.h"

#include <algorithm>
#include <string>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameManager.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/games/AchievementCatalogue.h"
#include "services/games/GSConfig.h"

AchievementsHandler* AchievementsHandler::Instance() {
    if (!instance_) {
        tl::GameObject* g = tl::GameObject::Create("AchievementsHandler");
        tl::DontDestroyOnLoad(g);
        instance_ = g->AddComponent<AchievementsHandler>();
    }
    return instance_.get();
}

int AchievementsHandler::CountUnlockedTrains() {
    const std::vector<std::string> trains = GameManager::SplitTrainList(tl::PlayerPrefs::GetString(PreferenceKeys::Trains));
    // Limits the count to the trains on offer, or to the list's length if that is shorter: entries
    // 1, 0, 1, 1 with three trains offered give 2. A negative total becomes 0 before the cast,
    // which would otherwise turn it into a huge size.
    const auto offered = std::min<std::size_t>(trains.size(), static_cast<std::size_t>(std::max(0, GlobalVariables::iTotalTrainsAvalaiable)));
    return static_cast<int>(std::count(trains.begin(), trains.begin() + static_cast<std::ptrdiff_t>(offered), "1"));
}

void AchievementsHandler::CheckForAchievements(eACHIEVEMENTSTAG tag) {
    const AchievementCatalogue::Entry* entry = AchievementCatalogue::ForTag(tag);
    if (!entry) return;
    bool holds = false;
    switch (entry->measure) {
    case AchievementCatalogue::Measure::UnlockedLevels:
        holds = PreferenceKeys::GetInt(GlobalVariables::sTotalUnlockedLevels) >= entry->threshold;
        break;
    case AchievementCatalogue::Measure::UnlockedTrains:
        // Compared with the trains on offer instead of the entry's threshold, so the condition
        // follows that number when it changes.
        holds = PreferenceKeys::GetInt(GlobalVariables::sTotalTrainsUnlocked) >= GlobalVariables::iTotalTrainsAvalaiable;
        break;
    case AchievementCatalogue::Measure::TotalStars:
        holds = PreferenceKeys::GetInt(GlobalVariables::sTotalStarsGained) >= entry->threshold;
        break;
    }
    if (!holds) return;
    // The slot is cast straight to the dispatcher's enum, so the catalogue's slot numbers and that
    // enum's values have to agree.
    ExternalInterfaceHandler::Instance()->OnExternalCallFromGame(eBUTTON_CALL_STATE::SubmitAchievement, "", nullptr,
                                                                static_cast<eACHIEVEMENTS_STATE>(entry->slot), eADS_STATE::None);
}

void AchievementsHandler::CheckAll() {
    for (const AchievementCatalogue::Entry& e : AchievementCatalogue::Entries()) CheckForAchievements(e.tag);
}

void AchievementsHandler::OnLevelCompleted() {
    tl::PlayerPrefs::SetInt(GlobalVariables::sTotalTrainsUnlocked, CountUnlockedTrains());
    Instance()->CheckAll();
    // Posts the same stored star total that the star achievements were just checked against,
    // whether or not one was reached.
    GSConfig::SubmitScore(PreferenceKeys::GetInt(GlobalVariables::sTotalStarsGained));
}

void AchievementsHandler::OnTrainUnlocked() {
    // The train list is where unlocks are kept; the count the check reads follows it.
    tl::PlayerPrefs::SetInt(GlobalVariables::sTotalTrainsUnlocked, CountUnlockedTrains());
    Instance()->CheckAll();
}
