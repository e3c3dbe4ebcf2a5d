#include "services/PluginManager.h"

#include "platform/scene/Log.h"

void PluginManager::Awake() { SetInstance(this); }

void PluginManager::RequestInterstitial() { tl::Log::Info("PluginManager.RequestInterstitial"); }

void PluginManager::ShowLevelCompletedInterstitialAd() { tl::Log::Info("PluginManager.ShowLevelCompletedInterstitialAd"); }

void PluginManager::ShowLevelFailedInterstitialAd() { tl::Log::Info("PluginManager.ShowLevelFailedInterstitialAd"); }

void PluginManager::ShowRewardedVideoAd(RewardType_Velmora placement) {
    tl::Log::Line("PluginManager.ShowRewardedVideoAd ", placement);
}

void PluginManager::MoreGames() { tl::Log::Info("PluginManager.MoreGames"); }

void PluginManager::RateUS() { tl::Log::Info("PluginManager.RateUS"); }

void PluginManager::NativeShare(::NativeShare nativeShare) { tl::Log::Line("PluginManager.NativeShare ", nativeShare); }
