#include "services/PluginManager.h"

#include "core/LevelEvents.h"
#include "platform/scene/Log.h"
#include "platform/sdk/RewardedVideo.h"
#include "services/ServiceComponents.h"

void PluginManager::Awake() {
    SetInstance(this);
    AddStartupComponents(gameObject());
}

void PluginManager::RequestInterstitial() { tl::Log::Info("PluginManager.RequestInterstitial"); }

void PluginManager::ShowLevelCompletedInterstitialAd() { tl::Log::Info("PluginManager.ShowLevelCompletedInterstitialAd"); }

void PluginManager::ShowLevelFailedInterstitialAd() { tl::Log::Info("PluginManager.ShowLevelFailedInterstitialAd"); }

void PluginManager::ShowRewardedVideoAd(RewardType_Velmora placement) {
    tl::Log::Line("PluginManager.ShowRewardedVideoAd ", placement);
    // The other rewards come with the ad services; the continue after a crash needs only this.
    tl::RewardedVideo::Show(tl::EnumToString(placement), this, [placement](bool watched) {
        if (!watched || placement != RewardType_Velmora::WatchToResume) return;
        LevelEvents::ContinueWatched.Raise();
    });
}

void PluginManager::MoreGames() { tl::Log::Info("PluginManager.MoreGames"); }

void PluginManager::RateUS() { tl::Log::Info("PluginManager.RateUS"); }

void PluginManager::NativeShare(::NativeShare nativeShare) { tl::Log::Line("PluginManager.NativeShare ", nativeShare); }

// Only the continue after a crash is answered so far (ShowRewardedVideoAd above).
bool PluginManager::CanShowRewardedVideo(RewardType_Velmora placement) { return placement == RewardType_Velmora::WatchToResume; }

bool PluginManager::CanOpenMoreGames() { return false; }

bool PluginManager::CanShare() { return false; }

bool PluginManager::CanShowAchievements() { return false; }

bool PluginManager::CanShowLeaderboards() { return false; }

bool PluginManager::CanRate() { return false; }
