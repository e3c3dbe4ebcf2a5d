// The achievement conditions against the stored progress, and the dispatcher's achievement
// and score commands reaching the games service.
#include <gtest/gtest.h>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "services/games/GamesFixture.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/games/AchievementsHandler.h"

namespace {

using games_test::GamesTest;
using T = eACHIEVEMENTSTAG;

// A failing row sits just below its own threshold and often holds the other counts at or above
// theirs. With 5 levels, 5 trains and 105 stars, Unlock_Level_6 still submits nothing, so a
// condition looks at its own count alone. The passing rows do the reverse: 6 levels with no trains
// and no stars submits slot 1.
TEST_F(GamesTest, EachConditionSubmitsItsSlotFromExactlyItsThreshold) {
    const struct {
        T tag;
        int levels, trains, stars;
        int slot;  // 0: nothing submitted
    } cases[] = {
        {T::Unlock_Level_6, 5, 5, 105, 0},    {T::Unlock_Level_6, 6, 0, 0, 1},
        {T::Unlock_Level_11, 10, 5, 105, 0},  {T::Unlock_Level_11, 11, 0, 0, 2},
        {T::Unlock_Level_16, 15, 0, 0, 0},    {T::Unlock_Level_16, 16, 0, 0, 3},
        {T::Unlock_Level_21, 21, 0, 0, 4},    {T::Unlock_Level_26, 26, 0, 0, 5},
        {T::Unlock_Level_31, 30, 5, 105, 0},  {T::Unlock_Level_31, 31, 0, 0, 6},
        {T::Unlock_AllTrains, 30, 4, 105, 0}, {T::Unlock_AllTrains, 1, 5, 0, 7},
        {T::Collect_50_Stars, 30, 5, 49, 0},  {T::Collect_50_Stars, 1, 0, 50, 8},
        {T::Collect_100_Stars, 30, 5, 99, 0}, {T::Collect_100_Stars, 1, 0, 100, 9},
        {T::Complete_All_Levels_With_3_Stars, 30, 5, 104, 0},
        {T::Complete_All_Levels_With_3_Stars, 1, 0, 105, 10},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh service, so the reports compared below come from this row's check
        // and from no earlier one.
        games_test::ScriptedService& service = Script();
        tl::PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, c.levels);
        tl::PlayerPrefs::SetInt(GlobalVariables::sTotalTrainsUnlocked, c.trains);
        tl::PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, c.stars);
        // Marks the log before the check. Without it, the line of an earlier passing row would
        // break the next row that expects no submission.
        const std::size_t from = tl::Log::LineCount();
        AchievementsHandler::Instance()->CheckForAchievements(c.tag);
        const std::string what = std::string(tl::EnumToString(c.tag)) + " " + std::to_string(c.levels) + "/" +
                                 std::to_string(c.trains) + "/" + std::to_string(c.stars);
        if (c.slot == 0) {
            EXPECT_TRUE(service.reports.empty()) << what;
            EXPECT_FALSE(tl::Log::Contains("Submit achievemetn call", from)) << what;
            continue;
        }
        const std::string id = "trackline_achievement_" + std::to_string(c.slot);
        EXPECT_EQ(service.reports, std::vector<std::string>{"progress " + id + " 100"}) << what;
        EXPECT_TRUE(tl::Log::Contains("Submit achievemetn call " + id, from)) << what;
    }
}

// The list holds one flag per train, parted by '#'. In the second case six flags are set but the
// count is 4: the two after the zero in fifth place add nothing. A list of only two flags is read
// as far as it goes.
TEST_F(GamesTest, TheUnlockedTrainCountFollowsTheStoredTrainList) {
    const struct {
        const char* trains;
        int count;
    } cases[] = {{"1#0#0#0#0#0#0#0#0#0", 1}, {"1#1#1#1#0#1#1", 4}, {"1#1#1#1#1#0#0#0#0#0", 5}, {"1#1", 2}, {"", 0}};
    for (const auto& c : cases) {
        tl::PlayerPrefs::SetString(PreferenceKeys::Trains, c.trains);
        EXPECT_EQ(AchievementsHandler::CountUnlockedTrains(), c.count) << c.trains;
    }
}

TEST_F(GamesTest, TheDispatcherSendsAchievementsAndScoresThatParse) {
    games_test::ScriptedService& service = Script();
    using C = eBUTTON_CALL_STATE;
    using Slot = eACHIEVEMENTS_STATE;
    ExternalInterfaceHandler* dispatcher = ExternalInterfaceHandler::Instance();
    // Four calls leave two reports. Achievement3 becomes full progress on slot 3, and slot None
    // sends nothing. "12a" is refused as a whole rather than read as 12, while the spaces around "
    // 42 " are accepted and the score goes out as 42.
    dispatcher->OnExternalCallFromGame(C::SubmitAchievement, "", nullptr, Slot::Achievement3, eADS_STATE::None);
    dispatcher->OnExternalCallFromGame(C::SubmitAchievement, "", nullptr, Slot::None, eADS_STATE::None);
    dispatcher->OnExternalCallFromGame(C::SubmitScore, "12a", nullptr, Slot::None, eADS_STATE::None);
    dispatcher->OnExternalCallFromGame(C::SubmitScore, " 42 ", nullptr, Slot::None, eADS_STATE::None);
    EXPECT_EQ(service.reports,
              (std::vector<std::string>{"progress trackline_achievement_3 100", "score trackline_stars_01 42"}));
}

// Runs on the desktop service, since the scripted one keeps no achievements. Nothing has to queue
// the missed unlock: the condition is judged again from the stored level count at the next
// completion.
TEST_F(GamesTest, AnUnlockMissedOfflineIsCaughtUpAtTheNextCheck) {
    tl::PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 6);
    handler->SignIn(SignInType::NONE);
    online = false;
    AchievementsHandler::OnLevelCompleted();
    const auto before = GooglePlayGamesHandler::Service().Achievements();
    EXPECT_FALSE(before.at(0).unlocked);
    online = true;
    // Moving the clock tells the two checks apart. The unlock must carry the time of the check
    // that got through, not that of the missed one.
    now += 60;
    AchievementsHandler::OnLevelCompleted();
    const auto after = GooglePlayGamesHandler::Service().Achievements();
    EXPECT_TRUE(after.at(0).unlocked);
    EXPECT_EQ(after.at(0).unlockTime, now);
    // Entry 1 needs level 11, so with 6 levels it stays locked.
    EXPECT_FALSE(after.at(1).unlocked);
}

}  // namespace
