#pragma once

#include <optional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Color.h"
#include "services/RewardedLevel.h"

class LevelData;
class LevelScreen;
namespace tl {
class Component;
class Text;
}  // namespace tl

// Scoring the run and paying for it: experience points earned while driving, the stars they
// reach against the level record's thresholds, the penalties, and the completed level with its
// stored stars, unlocked levels, coins and level-complete pop-up.
class LevelScoring : public RewardedLevel {
public:
    LevelScoring(tl::Component& host, LevelScreen& screen) : host_(host), screen_(screen) {}

    // Coin reward of the level just finished; experience points reached in this level (0 at
    // level start). Both keep their values from one level to the next.
    static inline int coinsColledted = 0;
    static inline int GAinedXp = 0;

    // The level's record: stops, experience thresholds and rewards.
    tl::Ref<LevelData> _scrLevelData;
    // XP accrual clock and its period in seconds.
    float mf_TimerToCalculateXP = 0.0f;
    float mf_TimerTargetToCalculateXP = 1.0f;
    // Experience points of this level.
    int mi_XPPoint = 0;
    tl::Ref<tl::Text> _XPText;
    tl::Ref<tl::Text> _KMText;
    // XP needed for one, two and three stars (from the level record).
    int requiredXP1 = 0;
    int requiredXP2 = 0;
    int requiredXP3 = 0;
    int unlockedStars = 0;
    int previousStarsCount = 0;
    // Head-up star icons; each lights up as the XP pass its threshold.
    tl::Ref<tl::GameObject> _star1;
    tl::Ref<tl::GameObject> _star2;
    tl::Ref<tl::GameObject> _star3;
    int xpToDisplay = 0;
    int rewardsToDisplay = 0;
    float speedOfUpdateScore = 0.0f;
    float _fValIncrementSpeed = 15.0f;
    // The double-reward button, registered by its own component; the coins its video pays;
    // the level-complete pop-up's coin text, which the button reads.
    tl::Ref<tl::GameObject> Btn_Doublereward;
    int rewardAmount = 0;
    // The double reward of this completion was paid.
    bool doubleRewardPaid = false;
    tl::Ref<tl::Text> txt_rewardEarned;
    // Set by the race's collision handler.
    bool IsGameResult = false;

    // Every frame: a second driven at a legal speed above a crawl pays.
    void OnUpdatedXPValues();
    void calculateStarsCountInUpdate();
    // Lights the head-up stars the XP have reached and dims the others.
    void LightHudStars() const;
    // Adds experience points (or, negative, takes them away without going below 0) and says
    // so in a floating message.
    void AwardXp(int xp, const std::string& message, tl::Color color);
    // A red signal was passed.
    void OnSignalBroke();
    void OnLevelCompleted();
    void LevelCompleteMultiplayer();
    void calculateStarsAndCoinsGained();
    void EnabledLevelCompletePopUp();
    void SetXPandStarsCount();
    void OnStar2_Case2();
    void OnStar2_Case3();
    void OnStar3_Case3();
    void CheckForRateOrSharePopUp();
    void Btn_DoubleReward();
    // The watched double-reward video's payment: the button goes and its coins are handed
    // over, once per completion.
    std::optional<int> TakeDoubleReward() override;
    void showrateandshare();
    void delaysaves();
    // The coins the level's record pays for this many stars (0 without a record).
    int CoinsForStars(int stars) const;
    // The coins of a completed run that earned no star: less than the one-star reward.
    int StarlessCoins() const;

    // Adds to the stored coin balance (negative amounts take away); the balance saturates
    // instead of wrapping round.
    static void AddToCoinBalance(int coins);

private:
    tl::Component& host_;
    LevelScreen& screen_;
};
