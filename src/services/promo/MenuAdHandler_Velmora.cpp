/*
 * Walks the configured start-up ads and then loads NextScene. Start enters through LoadMenuAd,
 * LoadAd calls itself with the next index until an ad takes over, and the ways out of the ads call
 * LoadLocalSaveData before LoadGameScene. Several of those ways out can fire for one screen, such
 * as a resume followed by a back press, so leaving_ lets just the first one load the scene.
 * isAdLoaded is static and outlives the component, while PresentAdIndex and leaving_ belong to one
 * instance.
 */
#include "services/promo/MenuAdHandler_Velmora.h"

#include <algorithm>
#include <utility>

#include "platform/net/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "progress/GameDataHandler.h"
#include "services/BaseData.h"
#include "services/CommonData.h"
#include "services/PluginManager.h"
#include "services/promo/PromoPictures.h"
#include "services/promo/PromoSettings.h"
#include "services/promo/VelmoraAdHandler_Velmora.h"

namespace {
constexpr int kVelmora = 0;
constexpr int kAdmob = 2;

void LoadLocalSaveData() {
    if (GameDataHandler* data = GameDataHandler::Instance()) data->NoInternetLoadGameData();
}
}  // namespace

void MenuAdHandler_Velmora::Awake() {
    SetInstance(this);
    tl::Inspector::Register("MenuAdHandler_Velmora.PresentAdIndex", [] {
        if (!Instance()) throw tl::Inspector::NoValue("no menu-ad screen");
        return nlohmann::json(Instance()->PresentAdIndex);
    });
    // The flag is static, so unlike the index above it can be read without a living screen.
    tl::Inspector::Register("MenuAdHandler_Velmora.isAdLoaded", [] { return nlohmann::json(isAdLoaded); });
}

void MenuAdHandler_Velmora::OnEnable() {
    // The back action goes through Close, the same path as a return from the store page, so both
    // load the save and hide the panel.
    back_.Push([self = tl::Ref<MenuAdHandler_Velmora>(this)] {
        if (MenuAdHandler_Velmora* screen = self.get()) screen->Close();
    });
}

void MenuAdHandler_Velmora::Start() {
    if (PromoSettings::Connected()) LoadMenuAd();
    else LoadGameScene();
}

void MenuAdHandler_Velmora::OnApplicationPause(bool paused) {
    // Back from the store page the ad sent the player to: on to the game.
    if (!paused && Shown()) Close();
}

bool MenuAdHandler_Velmora::Shown() const {
    const tl::GameObject* panel = MenuAd.get();
    return panel && panel->activeInHierarchy();
}

void MenuAdHandler_Velmora::LoadMenuAd() {
    const CommonData* common = PromoSettings::Common();
    const BaseData* base = PromoSettings::Base();
    // An app listed in excludeMenuAds skips the whole ad list, the network interstitial included,
    // not just the maker's own picture.
    const bool excluded = common && std::count(common->MenuAd.excludeMenuAds.begin(), common->MenuAd.excludeMenuAds.end(),
                                               PromoSettings::AppId()) > 0;
    if (common && base && !excluded && !isAdLoaded && !base->MenuAds.empty()) {
        // LoadAd compares its index with this count, which is 0 until set here; calling LoadAd
        // without LoadMenuAd first would go straight to the game.
        TotalAdsCount = static_cast<int>(base->MenuAds.size());
        return LoadAd(PresentAdIndex);
    }
    LoadLocalSaveData();
    LoadGameScene();
}

void MenuAdHandler_Velmora::LoadAd(int AdIndex) {
    PresentAdIndex = AdIndex;
    const BaseData* base = PromoSettings::Base();
    // Every configured ad tried and none shown: the game goes on rather than wait here.
    if (!base || PresentAdIndex >= TotalAdsCount || PresentAdIndex >= static_cast<int>(base->MenuAds.size())) {
        LoadLocalSaveData();
        return LoadGameScene();
    }
    // For a list of {2, 0} with no interstitial ready, index 0 falls through to LoadAd(1), which
    // shows the own picture. A value with no case here is skipped the same way, and index 2 then
    // ends the walk.
    switch (base->MenuAds[static_cast<std::size_t>(PresentAdIndex)]) {
    case kAdmob: {
        // Only on the start-up's own way through "BaseScene", never over a scene loaded meanwhile.
        tl::Ref<MenuAdHandler_Velmora> self(this);
        // ShowStartupInterstitial is tested before it is called because calling an empty
        // std::function throws. When it answers true, the closed callback takes over the job of
        // leaving this screen.
        if (!tl::SceneManager::loadPending() && ShowStartupInterstitial &&
            ShowStartupInterstitial([self] {
                // The save is loaded even if the screen has gone by the time the interstitial
                // closes; the scene change needs the screen.
                LoadLocalSaveData();
                if (MenuAdHandler_Velmora* screen = self.get()) screen->LoadGameScene();
            })) {
            isAdLoaded = true;
            return;
        }
        tl::Log::Info("MenuAdHandler_Velmora: no AdMob interstitial ready; trying the next start-up ad");
        return LoadAd(PresentAdIndex + 1);
    }
    case kVelmora:
        // Set before ShowOwnAd checks the picture, so this attempt counts for the run even when
        // nothing can be shown.
        isAdLoaded = true;
        return ShowOwnAd();
    default:
        return LoadAd(PresentAdIndex + 1);
    }
}

void MenuAdHandler_Velmora::ShowOwnAd() {
    const CommonData* common = PromoSettings::Common();
    const std::string package = common ? common->MenuAd.VelmoraAd.PackageName : std::string();
    const std::filesystem::path file = PromoPictures::MenuAdFile();
    tl::Image* picture = menuAd.get();
    // An app already on the device is not advertised. A failure here leaves for the game directly
    // and does not try the next entry of the list.
    if (!PromoPictures::Usable(file) || !picture || !MenuAd || PromoSettings::IsInstalled(package)) {
        tl::Log::Info("MenuAdHandler_Velmora: no menu ad to show; on to the game");
        tl::Ref<MenuAdHandler_Velmora> self(this);
        // Posted instead of called, because this can run inside Start; the scene change then
        // begins from the queue, and the Ref covers the screen going away in between.
        tl::MainThreadQueue::Post([self] {
            LoadLocalSaveData();
            if (MenuAdHandler_Velmora* screen = self.get()) screen->LoadGameScene();
        });
        return;
    }
    picture->sprite = PromoPictures::Sprite(file);
    MenuAd->SetActive(true);
    tl::Log::Info("MenuAdHandler_Velmora: menu ad of " + package + " shown");
}

void MenuAdHandler_Velmora::OnAdClick() {
    const CommonData* common = PromoSettings::Common();
    if (common) PromoSettings::OpenPromotedGame(common->MenuAd.VelmoraAd.PackageName);
}

// Calling this twice loads the local save twice, but the scene just once, because LoadGameScene
// returns early the second time.
void MenuAdHandler_Velmora::Close() {
    LoadLocalSaveData();
    LoadGameScene();
    if (tl::GameObject* panel = MenuAd.get()) panel->SetActive(false);
}

void MenuAdHandler_Velmora::LoadGameScene() {
    // The exchange reads and sets the flag in one step, and nothing resets it: once a screen has
    // begun to leave, later calls do nothing.
    if (std::exchange(leaving_, true)) return;
    // The back entry comes off before the scene loads, so it is not left on the stack for the next
    // scene.
    back_.Pop();
    if (PromoSettings::Connected() && VelmoraAdHandler_Velmora::MiniMoreGamesWanted()) {
        if (VelmoraAdHandler_Velmora* own = VelmoraAdHandler_Velmora::Instance()) own->DownloadMiniMoreGames();
    }
    // Something else asked for a scene meanwhile (the automation driver's load): it wins.
    if (tl::SceneManager::loadPending() || NextScene.empty()) return;
    tl::SceneManager::LoadScene(NextScene);
}

void MenuAdHandler_Velmora::ShowInterstitial() {
    if (PluginManager* services = PluginManager::Instance()) services->ShowLevelCompletedInterstitialAd();
}

void MenuAdHandler_Velmora::ShowRewardedVideo() {
    if (PluginManager* services = PluginManager::Instance()) services->ShowRewardedVideoAd(RewardType_Velmora::None);
}

void MenuAdHandler_Velmora::RequestInterstitial() {
    if (PluginManager* services = PluginManager::Instance()) services->RequestInterstitial();
}
