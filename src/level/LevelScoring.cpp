#include "level/LevelScoring.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "core/GlobalVariables.h"
#include "level/LevelData.h"
#include "level/LevelScreen.h"
#include "level/SoundController.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "core/PreferenceKeys.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "services/games/AchievementsHandler.h"
#include "train/TrainMovementScript.h"
#include "widgets/ButtonAnims.h"

namespace {

// XP paid for each second driven at a legal speed above a crawl.
constexpr int kXpPerSecond = 5;
constexpr float kCrawlSpeed = 10.0f;
// A completed run that earned no star still gets something for bringing the train in, but
// never as much as a run that earned one: this share of the one-star reward.
constexpr int kStarlessShareOfOneStar = 2;  // half
// A head-up star not yet reached shows faintly.
constexpr float kUnlitStarAlpha = 0.3f;
// A star of the pop-up lands from twice its size in a tenth of a second.
constexpr float kStarSeconds = 0.1f;

void ShowStarImage(const tl::Ref<tl::GameObject>& star, bool shown) {
    if (tl::GameObject* o = star.get()) {
        if (auto* image = o->GetComponent<tl::Image>()) image->SetEnabled(shown);
    }
}

// Shows a star and lands it; `next` runs when it has landed.
void AnimateStar(const tl::Ref<tl::GameObject>& star, std::function<void()> next = nullptr) {
    ShowStarImage(star, true);
    tl::GameObject* o = star.get();
    if (!o) return;
    const glm::vec3 normal = o->transform().localScale();
    auto tween = tl::Tween::Scale(o, normal, kStarSeconds).setFrom(normal * glm::vec3(2.0f, 2.0f, 1.0f)).setEase(tl::Ease::Linear);
    if (next) tween.setOnComplete(std::move(next));
}

}  // namespace

int LevelScoring::CoinsForStars(int stars) const {
    const LevelData* data = _scrLevelData.get();
    if (!data) return 0;
    switch (stars) {
        case 3: return data->mi_CoinReward3;
        case 2: return data->mi_CoinReward2;
        case 1: return data->mi_CoinReward1;
        default: return 0;
    }
}

int LevelScoring::StarlessCoins() const { return std::max(0, CoinsForStars(1)) / kStarlessShareOfOneStar; }

void LevelScoring::OnUpdatedXPValues() {
    mf_TimerToCalculateXP += tl::Time::deltaTime();
    if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
    const TrainMovementScript* train = TrainMovementScript::Instance();
    if (!train) return;
    // Otherwise the clock keeps running, so the next frame at a legal speed pays at once.
    const float v = train->m_fTrainSpeed;
    if (v <= static_cast<float>(train->m_iSpeedLimiterValue) && v > kCrawlSpeed) {
        mf_TimerToCalculateXP = 0.0f;
        mi_XPPoint += kXpPerSecond;
        calculateStarsCountInUpdate();
    }
}

void LevelScoring::calculateStarsCountInUpdate() {
    if (tl::Text* label = _XPText.get()) label->text = std::to_string(mi_XPPoint);
    // Three stars, once reached, are never taken away.
    if (previousStarsCount == 3) return;
    int stars = 0;
    if (mi_XPPoint >= requiredXP3) {
        stars = 3;
    } else if (mi_XPPoint >= requiredXP2) {
        stars = 2;
    } else if (mi_XPPoint >= requiredXP1) {
        stars = 1;
    }
    previousStarsCount = stars;
    unlockedStars = stars;
    GAinedXp = mi_XPPoint;
    LightHudStars();
}

void LevelScoring::LightHudStars() const {
    const tl::Ref<tl::GameObject>* stars[] = {&_star1, &_star2, &_star3};
    for (int k = 0; k < 3; ++k) {
        tl::GameObject* o = stars[k]->get();
        tl::Image* image = o ? o->GetComponent<tl::Image>() : nullptr;
        if (image) image->color.a = k < unlockedStars ? 1.0f : kUnlitStarAlpha;
    }
}

void LevelScoring::AwardXp(int xp, const std::string& message, tl::Color color) {
    screen_.SetWarningText(message, color, 0);
    mi_XPPoint = std::max(0, mi_XPPoint + xp);
    calculateStarsCountInUpdate();
}

void LevelScoring::OnSignalBroke() { AwardXp(-100, LanguageHandler::GetCurrentLanguageText("Signal broke -100xp"), tl::Color::red()); }

void LevelScoring::LevelCompleteMultiplayer() {
    host_.Invoke("showrateandshare", 2.0f, [this] { showrateandshare(); });
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelComplete();
    OnLevelCompleted();
}

void LevelScoring::OnLevelCompleted() {
    calculateStarsAndCoinsGained();
    // The level the player chose to start. A level entered without the level selection has
    // none stored; it keeps the number of its own record rather than unlocking from 0.
    if (tl::PlayerPrefs::HasKey(PreferenceKeys::CurrentLevel)) {
        GlobalVariables::iCurrentLevel = tl::PlayerPrefs::GetInt(PreferenceKeys::CurrentLevel);
    } else {
        tl::Log::Warning("OnLevelCompleted: no level stored under " + PreferenceKeys::CurrentLevel + "; level " +
                         std::to_string(GlobalVariables::iCurrentLevel) + " is taken");
    }
    GlobalVariables::iNextLevelToUnlock = std::min(GlobalVariables::iCurrentLevel + 1, GlobalVariables::iTotalLevels);
    const int unlocked = PreferenceKeys::GetInt(GlobalVariables::sTotalUnlockedLevels);
    if (unlocked < GlobalVariables::iNextLevelToUnlock && unlocked < 30) {
        tl::PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, GlobalVariables::iNextLevelToUnlock);
        tl::Log::Line("Unlocked", GlobalVariables::iNextLevelToUnlock);
    }
    AchievementsHandler::OnLevelCompleted();
    EnabledLevelCompletePopUp();
}

void LevelScoring::calculateStarsAndCoinsGained() {
    const std::string key = GlobalVariables::StarsKeyForLevel(GlobalVariables::iCurrentLevel);
    if (tl::PlayerPrefs::GetInt(key) < unlockedStars) tl::PlayerPrefs::SetInt(key, unlockedStars);
    int total = 0;
    for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level)
        total += tl::PlayerPrefs::GetInt(GlobalVariables::StarsKeyForLevel(level));
    tl::PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
    // A run without a star shows none and is paid less than one that earned a star.
    coinsColledted = unlockedStars > 0 ? CoinsForStars(unlockedStars) : StarlessCoins();
    host_.Invoke("SetXPandStarsCount", 0.9f, [this] { SetXPandStarsCount(); });
}

void LevelScoring::EnabledLevelCompletePopUp() {
    LevelScreen::Show(screen_._LevelComplete);
    LevelScreen::SetToInVisibleLayer(screen_._GamePlayUI.get());
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    LevelScreen::CallAllAnims(screen_._LevelComplete);
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMenuAdIcon();
    host_.Invoke("CheckForRateOrSharePopUp", 1.0f, [this] { CheckForRateOrSharePopUp(); });
}

void LevelScoring::SetXPandStarsCount() {
    xpToDisplay = 0;
    rewardsToDisplay = 0;
    LevelScreen::SetText(screen_._LC_XP1, "");
    LevelScreen::SetText(screen_._LC_XP2, "");
    LevelScreen::SetText(screen_._LC_XP3, "");
    LevelScreen::SetText(screen_._LC_XP, LanguageHandler::Format("{0} XP", {std::to_string(mi_XPPoint)}));
    LevelScreen::SetText(screen_._LC_Rewards, std::to_string(coinsColledted));
    AddToCoinBalance(coinsColledted);
    const std::string shownKey = PreferenceKeys::ForLevel(PreferenceKeys::ShownStarsInLevelPrefix, GlobalVariables::iCurrentLevel);
    if (tl::PlayerPrefs::GetInt(shownKey) < unlockedStars) tl::PlayerPrefs::SetInt(shownKey, unlockedStars);

    ShowStarImage(screen_._LC_S1, false);
    ShowStarImage(screen_._LC_S2, false);
    ShowStarImage(screen_._LC_S3, false);
    switch (unlockedStars) {
        case 1: AnimateStar(screen_._LC_S1); break;
        case 2: AnimateStar(screen_._LC_S1, [this] { OnStar2_Case2(); }); break;
        case 3: AnimateStar(screen_._LC_S1, [this] { OnStar2_Case3(); }); break;
        default: break;
    }
}

void LevelScoring::OnStar2_Case2() { AnimateStar(screen_._LC_S2); }

void LevelScoring::OnStar2_Case3() { AnimateStar(screen_._LC_S2, [this] { OnStar3_Case3(); }); }

void LevelScoring::OnStar3_Case3() { AnimateStar(screen_._LC_S3); }

void LevelScoring::CheckForRateOrSharePopUp() {
    tl::Log::ErrorLine("curentLevel:", GlobalVariables::iCurrentLevel);
    // The rate and share invitations are chosen by the remote configuration, which this
    // build does not fetch yet: without it neither is offered.
}

void LevelScoring::Btn_DoubleReward() {
    const tl::Text* label = txt_rewardEarned.get();
    rewardAmount = label ? std::atoi(label->text.c_str()) : 0;
    tl::Log::Line(rewardAmount, "   Amount converted to int");
    if (PluginManager* plugin = PluginManager::Instance()) {
        plugin->ShowRewardedVideoAd(RewardType_Velmora::DoubleReward);
    } else {
        tl::Log::Warning("Btn_DoubleReward: no services object to show the video");
    }
}

void LevelScoring::showrateandshare() {}

void LevelScoring::delaysaves() {}

void LevelScoring::AddToCoinBalance(int coins) {
    const long long balance = static_cast<long long>(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins)) + coins;
    // A balance at the top of the range stays there rather than wrapping round to debt.
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX)));
}
