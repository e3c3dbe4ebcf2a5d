#pragma once

#include <optional>
#include <string>
#include <vector>

// The configuration of this app: ad networks and their order, ad delays, the promo code, the
// rate and share pop-ups, the current version, the exit page. Ad sources and showing types
// are kept as the integers the documents hold: a value this build does not know is still
// read, and the ad placement decides what it means.
struct Promo {
    bool isEnabled = true;
    int PromoCoins = 100;
    std::string PromoCode;
    template <class V>
    void Fields(V&& v) {
        v("isEnabled", isEnabled);
        v("PromoCoins", PromoCoins);
        v("PromoCode", PromoCode);
    }
};

struct Share {
    std::string FacebookShare;
    std::string WhatsAppShare;
    std::string TwitterShare;
    template <class V>
    void Fields(V&& v) {
        v("FacebookShare", FacebookShare);
        v("WhatsAppShare", WhatsAppShare);
        v("TwitterShare", TwitterShare);
    }
};

struct RatePopUp {
    bool isEnabled = false;
    std::vector<int> levelNumbers{3, 7, 10};
    std::string message;
    int Coins = 100;
    bool isNotNowButton = false;
    template <class V>
    void Fields(V&& v) {
        v("isEnabled", isEnabled);
        v("levelNumbers", levelNumbers);
        v("message", message);
        v("Coins", Coins);
        v("isNotNowButton", isNotNowButton);
    }
};

struct SharePopUp {
    std::vector<int> levelNumbers{5, 8, 9};
    std::string message;
    int Coins = 100;
    template <class V>
    void Fields(V&& v) {
        v("levelNumbers", levelNumbers);
        v("message", message);
        v("Coins", Coins);
    }
};

struct AdsDelay {
    float AdToAdDelay = 30.0f;
    float LevelCompletedDelay = 1.0f;
    float LevelFailedDelay = 1.0f;
    template <class V>
    void Fields(V&& v) {
        v("AdToAdDelay", AdToAdDelay);
        v("LevelCompletedDelay", LevelCompletedDelay);
        v("LevelFailedDelay", LevelFailedDelay);
    }
};

struct Version {
    std::string armv7;
    std::string x86;
    template <class V>
    void Fields(V&& v) {
        v("armv7", armv7);
        v("x86", x86);
    }
};

struct ExitGame {
    std::string gameLink;
    std::string gamePackage;
    template <class V>
    void Fields(V&& v) {
        v("gameLink", gameLink);
        v("gamePackage", gamePackage);
    }
};

// How the desktop stand-in of one ad network behaves: what becomes of a request ("fill",
// "fail-load", "fail-show" or "close-early"), how long a load takes and how long a rewarded
// video runs, in seconds. Only test and development copies of the document carry these; a
// network without an entry has no ads to give.
struct DesktopAdSettings {
    std::string result = "fill";
    float loadDelay = 1.0f;
    float videoLength = 15.0f;
    template <class V>
    void Fields(V&& v) {
        v("result", result);
        v("loadDelay", loadDelay);
        v("videoLength", videoLength);
    }
};

// The desktop ad networks by their names in `ADS`.
struct DesktopAdNetworks {
    std::optional<DesktopAdSettings> ENGINEADS, ADMOB, VUNGLE, IRONSOURCE, FACEBOOK;
    template <class V>
    void Fields(V&& v) {
        v("ENGINEADS", ENGINEADS);
        v("ADMOB", ADMOB);
        v("VUNGLE", VUNGLE);
        v("IRONSOURCE", IRONSOURCE);
        v("FACEBOOK", FACEBOOK);
    }
};

struct BaseData {
    int InterstitialAdsShowingType = 0;
    int RewardedAdsShowingType = 0;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    // Never empty once read: its first entry decides the start-up ad.
    std::vector<int> MenuAds{2, 0};
    std::vector<int> VideoAds{3, 1, 2};
    std::vector<int> RewardVideoAds{3, 1, 2};
    std::vector<int> InterstitialAds{3, 1, 2};
    ::Promo Promo;
    ::Share Share;
    ::RatePopUp RatePopUp;
    ::SharePopUp SharePopUp;
    ::AdsDelay AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    Version version;
    bool isalterAds = false;
    ::ExitGame ExitGame;
    int exitPageAdType = 0;
    std::optional<::DesktopAdNetworks> DesktopAdNetworks;
    template <class V>
    void Fields(V&& v) {
        v("InterstitialAdsShowingType", InterstitialAdsShowingType);
        v("RewardedAdsShowingType", RewardedAdsShowingType);
        v("BackupRotationalInterstitialAdsCount", BackupRotationalInterstitialAdsCount);
        v("BackupRotationalRewardedAdsCount", BackupRotationalRewardedAdsCount);
        v("MenuAds", MenuAds, /*nonEmpty=*/true);
        v("VideoAds", VideoAds);
        v("RewardVideoAds", RewardVideoAds);
        v("InterstitialAds", InterstitialAds);
        v("Promo", Promo);
        v("Share", Share);
        v("RatePopUp", RatePopUp);
        v("SharePopUp", SharePopUp);
        v("AdsDelay", AdsDelay);
        v("isBannerAdAvailable", isBannerAdAvailable);
        v("isMiniBannerAdAvailable", isMiniBannerAdAvailable);
        v("version", version);
        v("isalterAds", isalterAds);
        v("ExitGame", ExitGame);
        v("exitPageAdType", exitPageAdType);
        v("DesktopAdNetworks", DesktopAdNetworks);
    }
};
