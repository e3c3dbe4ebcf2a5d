// Scoring the run in experience points and stars, and completing the level: the stored
// stars, the unlocked levels, the coins and the level-complete pop-up.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "level/SoundController.h"
#include "widgets/ButtonAnims.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/PluginManager.h"
#include "services/SliderMenuAdHandler.h"
#include "train/TrainMovementScript.h"

namespace {

// XP paid for each second driven at a legal speed above a crawl.
constexpr int kXpPerSecond = 5;
constexpr float kCrawlSpeed = 10.0f;
// Coins and stars of a completed run that earned no star.
constexpr int kStarlessCoins = 1000;
constexpr int kStarlessStars = 2;
// A star of the pop-up lands from twice its size in a tenth of a second.
constexpr float kStarSeconds = 0.1f;

void SetText(const tl::Ref<tl::GameObject>& g, const std::string& text) {
    if (tl::GameObject* o = g.get()) {
        if (auto* t = o->GetComponent<tl::Text>()) t->text = text;
    }
}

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

int CoinsForStars(const LevelData* data, int stars) {
    if (!data) return 0;
    switch (stars) {
        case 3: return data->mi_CoinReward3;
        case 2: return data->mi_CoinReward2;
        case 1: return data->mi_CoinReward1;
        default: return 0;
    }
}

}  // namespace

void GamePlayManager::OnUpdatedXPValues() {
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

void GamePlayManager::calculateStarsCountInUpdate() {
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
}

void GamePlayManager::CheckForLevelComplete() {
    Invoke("showrateandshare", 2.0f, [this] { showrateandshare(); });
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
    const LevelInfo* info = _scrLevelData ? _scrLevelData->FirstLevelInfo() : nullptr;
    if (GlobalVariables::isEndlessMode || (info && info->_LevelStop > 0)) {
        // On to the next station.
        RequestToHideStationObject(_iCurrentStationIndex);
        SetCameraBasedOnTag(cameraOldTag);
        SetToVisibleLayer(_GamePlayUI.get());
        SetToInVisibleLayer(_CatchTrainUI.get());
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        Invoke("GoAgain", 1.0f, [this] { GoAgain(); });
        return;
    }
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelComplete();
    OnLevelCompleted();
}

void GamePlayManager::LevelCompleteMultiplayer() {
    Invoke("showrateandshare", 2.0f, [this] { showrateandshare(); });
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
    if (SoundController* sound = SoundController::Instance()) sound->PlayLevelComplete();
    OnLevelCompleted();
}

void GamePlayManager::OnLevelCompleted() {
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
    EnabledLevelCompletePopUp();
}

void GamePlayManager::calculateStarsAndCoinsGained() {
    const std::string key = GlobalVariables::StarsKeyForLevel(GlobalVariables::iCurrentLevel);
    if (tl::PlayerPrefs::GetInt(key) < unlockedStars) tl::PlayerPrefs::SetInt(key, unlockedStars);
    int total = 0;
    for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level)
        total += tl::PlayerPrefs::GetInt(GlobalVariables::StarsKeyForLevel(level));
    tl::PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
    coinsColledted = CoinsForStars(_scrLevelData.get(), unlockedStars);
    Invoke("SetXPandStarsCount", 0.9f, [this] { SetXPandStarsCount(); });
}

void GamePlayManager::EnabledLevelCompletePopUp() {
    if (ButtonAnims* popUp = _LevelComplete.get()) SetToVisibleLayer(popUp->gameObject());
    SetToInVisibleLayer(_GamePlayUI.get());
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    if (ButtonAnims* popUp = _LevelComplete.get()) popUp->CallAllAnims();
    if (SliderMenuAdHandler* panel = SliderMenuAdHandler::Instance()) panel->ShowMenuAdIcon();
    Invoke("CheckForRateOrSharePopUp", 1.0f, [this] { CheckForRateOrSharePopUp(); });
}

void GamePlayManager::SetXPandStarsCount() {
    xpToDisplay = 0;
    rewardsToDisplay = 0;
    SetText(_LC_XP1, "");
    SetText(_LC_XP2, "");
    SetText(_LC_XP3, "");
    SetText(_LC_XP, std::to_string(mi_XPPoint) + " Km");
    // A completed level always pays: a run without a star (or a level that pays nothing for
    // its stars) is paid as a two-star run of 1000 coins. The stored best stars above were
    // written with the stars really earned.
    if (coinsColledted == 0) {
        coinsColledted = kStarlessCoins;
        unlockedStars = kStarlessStars;
    }
    SetText(_LC_Rewards, std::to_string(coinsColledted));
    AddToCoinBalance(coinsColledted);
    const std::string shownKey = PreferenceKeys::ForLevel(PreferenceKeys::ShownStarsInLevelPrefix, GlobalVariables::iCurrentLevel);
    if (tl::PlayerPrefs::GetInt(shownKey) < unlockedStars) tl::PlayerPrefs::SetInt(shownKey, unlockedStars);

    ShowStarImage(_LC_S1, false);
    ShowStarImage(_LC_S2, false);
    ShowStarImage(_LC_S3, false);
    switch (unlockedStars) {
        case 1: AnimateStar(_LC_S1); break;
        case 2: AnimateStar(_LC_S1, [this] { OnStar2_Case2(); }); break;
        case 3: AnimateStar(_LC_S1, [this] { OnStar2_Case3(); }); break;
        default: break;
    }
}

void GamePlayManager::OnStar2_Case2() { AnimateStar(_LC_S2); }

void GamePlayManager::OnStar2_Case3() { AnimateStar(_LC_S2, [this] { OnStar3_Case3(); }); }

void GamePlayManager::OnStar3_Case3() { AnimateStar(_LC_S3); }

void GamePlayManager::CheckForRateOrSharePopUp() {
    tl::Log::ErrorLine("curentLevel:", GlobalVariables::iCurrentLevel);
    // The rate and share invitations are chosen by the remote configuration, which this
    // build does not fetch yet: without it neither is offered.
}

void GamePlayManager::Btn_DoubleReward() {
    const tl::Text* label = txt_rewardEarned.get();
    rewardAmount = label ? std::atoi(label->text.c_str()) : 0;
    tl::Log::Line(rewardAmount, "   Amount converted to int");
    if (PluginManager* plugin = PluginManager::Instance()) {
        plugin->ShowRewardedVideoAd(RewardType_Velmora::DoubleReward);
    } else {
        tl::Log::Warning("Btn_DoubleReward: no services object to show the video");
    }
}

void GamePlayManager::showrateandshare() {}

void GamePlayManager::delaysaves() {}

void GamePlayManager::AddToCoinBalance(int coins) {
    const long long balance = static_cast<long long>(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins)) + coins;
    // A balance at the top of the range stays there rather than wrapping round to debt.
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX)));
}
