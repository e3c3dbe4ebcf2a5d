/*
 * Restores the collected-object counters at start-up and forwards scores and achievement unlocks
 * to PluginManager, dropping them when there is no manager.
 */
#include "services/games/GSConfig.h"

#include "core/PreferenceKeys.h"
#include "progress/IntArrayPrefs.h"
#include "services/PluginManager.h"

void GSConfig::Awake() { obj = this; }

void GSConfig::Start() {
    std::vector<std::int32_t> stored = IntArrayPrefs::GetIntArray(PreferenceKeys::CollectedCounts);
    // An empty result counts as nothing stored; the list in memory, 18 zeros unless changed
    // earlier, is then written instead.
    if (!stored.empty()) objCollectList = std::move(stored);
    else IntArrayPrefs::SetIntArray(PreferenceKeys::CollectedCounts, objCollectList);
}

void GSConfig::SubmitScore(std::int64_t score) {
    if (PluginManager* services = PluginManager::Instance()) services->PushScoreToLeaderboard(GamesIds::ScoreBoardID, score);
}

void GSConfig::Ach_unlock(int n) {
    // ACH holds 15 ids, but this entry point stops at n = 10, which reads ACH[9].
    if (n < 1 || n > 10) return;
    if (PluginManager* services = PluginManager::Instance()) services->UnlockAchievment(ACH[static_cast<std::size_t>(n - 1)]);
}
