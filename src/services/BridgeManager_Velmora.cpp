/*
 * Turns the ad facade's reports about rewarded videos into coins, a continued level or progress
 * towards a train. Awake plugs three hooks into PluginManager, and each looks up the current payer
 * when it fires. A finished video leads through MainThreadOnRewardedFinished to Pay, run inside
 * one preference transaction, and on to PayForScene when the placement is None. Toasts raised on
 * the way collect in toasts_ and are shown after the transaction has returned; a failed payment
 * drops them.
 */
#include "services/BridgeManager_Velmora.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string_view>
#include <utility>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "core/PreferenceKeys.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/ProgressLinks.h"
#include "services/PluginManager.h"
#include "services/RewardedLevel.h"
#include "services/RewardedTrainUnlock.h"

namespace {

using tl::PlayerPrefs;

// The balance plus `coins`, stored; a balance at the top of the range stays there.
int Credit(int coins) {
    // Adding in 64 bits keeps the sum from overflowing before the clamp: a balance of 2147483600
    // plus 500 gives 2147484100, which is stored as 2147483647.
    const long long balance = static_cast<long long>(PlayerPrefs::GetInt(PreferenceKeys::Coins, 0)) + coins;
    const int stored = static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX));
    PlayerPrefs::SetInt(PreferenceKeys::Coins, stored);
    return stored;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

BridgeManager_Velmora* BridgeManager_Velmora::EnsureCreated() {
    if (BridgeManager_Velmora* live = Instance()) return live;
    tl::GameObject* services = PluginManager::EnsureCreated()->gameObject();
    // Looks for a payer already on the services object before adding one, so a call made while no
    // instance is set does not put a second component there.
    if (auto* payer = services->GetComponent<BridgeManager_Velmora>()) return payer;
    return services->AddComponent<BridgeManager_Velmora>();
}

void BridgeManager_Velmora::Awake() {
    SetInstance(this);
    // The facade reports through these; a payer gone by then (a test's) pays nothing.
    PluginManager::MainThreadOnRewardedFinished = [] {
        if (BridgeManager_Velmora* payer = Instance()) payer->MainThreadOnRewardedFinished();
    };
    PluginManager::RewardVideoMiddleClosed = [] {
        if (BridgeManager_Velmora* payer = Instance()) payer->OnRewardVideoMiddleClosed();
    };
    PluginManager::NoRewardedVideoAdsFound = [] {
        if (BridgeManager_Velmora* payer = Instance()) payer->OnNoRewardedVideoAdsFound();
    };
}

void BridgeManager_Velmora::OnDestroy() {
    // Another payer took over: the hooks are its.
    if (BridgeManager_Velmora* live = Instance(); live && live != this) return;
    PluginManager::MainThreadOnRewardedFinished = nullptr;
    PluginManager::RewardVideoMiddleClosed = nullptr;
    PluginManager::NoRewardedVideoAdsFound = nullptr;
}

void BridgeManager_Velmora::Toast(std::string text) {
    if (paying_) toasts_.push_back(std::move(text));
    else ProgressLinks::Toast(text);
}

void BridgeManager_Velmora::AddCoins(int addCoins, bool showToast) {
    const int balance = Credit(addCoins);
    if (addCoins > 0 && showToast)
        Toast(LanguageHandler::Format("{0} Coins added successfully", {std::to_string(addCoins)}));
    // Raised for zero and negative amounts as well; only the toast depends on the sign.
    CoinsAddedEvent.Raise(balance);
}

// Goes through Credit rather than AddCoins, so listeners of VideoCoinsCredited hear of these coins
// and listeners of CoinsAddedEvent do not.
void BridgeManager_Velmora::CreditVideoCoins() {
    const int balance = Credit(kVideoCoins);
    VideoCoinsCredited.Raise(balance);
    Toast(LanguageHandler::Format("Congratulations! {0} coins added successfully", {std::to_string(kVideoCoins)}));
}

void BridgeManager_Velmora::MainThreadOnRewardedFinished() {
    // The video paused the game.
    if (tl::Time::timeScale() == 0.0f) tl::Time::SetTimeScale(1.0f);
    // The next video is asked for before the payment, so the request is made even when the payment
    // throws.
    if (PluginManager* facade = PluginManager::Instance()) facade->RequestRewardedVideoAd();
    paying_ = true;
    toasts_.clear();
    try {
        PlayerPrefs::Transaction([this] { Pay(); });
    } catch (const std::exception& e) {
        // Nothing of this reward was stored, so nothing of it is announced.
        paying_ = false;
        toasts_.clear();
        tl::Log::Error(std::string("BridgeManager_Velmora: the reward was not paid: ") + e.what());
        // Passed on to the caller only after paying_ is reset; otherwise every later toast would
        // wait in the queue instead of being shown.
        throw;
    }
    paying_ = false;
    // The exchange empties the member before the first toast is shown, so the loop walks a list of
    // its own that no call made from here can change.
    for (const std::string& text : std::exchange(toasts_, {})) ProgressLinks::Toast(text);
}

void BridgeManager_Velmora::Pay() {
    const PluginManager* facade = PluginManager::Instance();
    // Without a facade the placement counts as None, and the active scene decides the payment.
    const RewardType_Velmora placement = facade ? facade->RewardPlacement : RewardType_Velmora::None;
    switch (placement) {
        case RewardType_Velmora::WatchToResume:
            // Only a level answers; anywhere else the continue has nothing to continue.
            LevelEvents::ContinueWatched.Raise();
            return;
        case RewardType_Velmora::DoubleReward:
            if (RewardedLevel* level = RewardedLevel::Current()) {
                // Once per completion: a second video for the same pop-up pays nothing more.
                if (const std::optional<int> coins = level->TakeDoubleReward()) {
                    // The coin toast is switched off because the doubled reward announces itself
                    // with its own text on the next line.
                    AddCoins(*coins, false);
                    Toast(LanguageHandler::GetCurrentLanguageText("Double Reward added"));
                }
            }
            return;
        case RewardType_Velmora::Coins: return;
        case RewardType_Velmora::None: PayForScene(); return;
    }
}

void BridgeManager_Velmora::PayForScene() {
    const std::string scene = tl::SceneManager::GetActiveScene().name;
    if (scene == "GameUI") CreditVideoCoins();
    if (scene == "TrainSelectionPage") {
        RewardedTrainUnlock* page = RewardedTrainUnlock::Current();
        // A page whose video kind is 1 pays coins and leaves the train count alone. Any other kind
        // records one watched video, and the text returned is the number still to watch: "0"
        // announces the unlock, while "2" asks for 2 more.
        if (page && page->VideoKind() == 1) {
            CreditVideoCoins();
            return;
        }
        if (page) {
            const std::string left = page->watchSuccess();
            Toast(left == "0" ? LanguageHandler::GetCurrentLanguageText("Congratulations! train unlocked. Play with more trains..!")
                              : LanguageHandler::Format("Watch {0} more video's to Unlock the train", {left}));
        }
    }
    // Matches part of the name, case included, so every scene with either word in it goes on to
    // the game state checks. "GameUI" and "TrainSelectionPage" contain neither and end here.
    if (!Contains(scene, "Level") && !Contains(scene, "Multiplayer")) return;
    if (GlobalVariables::mGameState == eGAME_STATE::LevelComplete) CreditVideoCoins();
    if (GlobalVariables::mGameState == eGAME_STATE::LevelFailed && GlobalVariables::LevelFailCoinsForVideo) {
        CreditVideoCoins();
        tl::Log::Info("Level Failed");
        // Cleared once paid, so another video for the same failure adds nothing until the flag is
        // set again.
        GlobalVariables::LevelFailCoinsForVideo = false;
    }
}

void BridgeManager_Velmora::OnRewardVideoMiddleClosed() {
    tl::Log::Info("BridgeManager_Velmora: rewarded video closed before its end, no reward");
    if (PluginManager* facade = PluginManager::Instance()) facade->RequestRewardedVideoAd();
}

// The facade has told the player and asks for a video itself.
void BridgeManager_Velmora::OnNoRewardedVideoAdsFound() {}

void BridgeManager_Velmora::OnFacebookShare(bool) {}

void BridgeManager_Velmora::OnSignInEvent(bool) {}
