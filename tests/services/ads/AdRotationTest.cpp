// Which ad network is asked, in which order, and what the player gets: an ad over the game,
// or nothing and the game going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/ads/AdFixture.h"

namespace {

using Strings = std::vector<std::string>;

struct WalkCase {
    const char* name;
    const char* fixture;
    // What the networks are asked for, in order, within the first seconds of the request.
    Strings asked;
    // The network whose interstitial covers the screen when it is shown; empty: nothing.
    const char* shown;
    Strings logged;
};

class AdRotationTest : public AdTest {};

TEST_F(AdRotationTest, InterstitialWalkByBaseDocument) {
    const WalkCase cases[] = {
        {"one network filling", "one-network-fills.json", {"VUNGLE"}, "VUNGLE", {}},
        {"the first two failing to load", "first-two-fail.json", {"VUNGLE", "FACEBOOK", "ADMOB"}, "ADMOB", {}},
        // Each failure passes on, and after the last network the walk starts again at the first.
        {"every network failing", "every-network-fails.json",
         {"VUNGLE", "ENGINEADS", "ADMOB", "IRONSOURCE", "FACEBOOK", "VUNGLE"}, "", {}},
        // Rotating over the first two, then on to the back-ups in turn.
        {"back-up rotation", "backup-rotation.json", {"VUNGLE", "FACEBOOK", "IRONSOURCE", "ADMOB"}, "ADMOB", {}},
        // AdMob loaded a moment ago: inside the ad-to-ad delay the next network is asked.
        {"ad-to-ad delay not passed", "admob-in-delay.json", {"ADMOB", "VUNGLE"}, "VUNGLE",
         {"Admob Request Still In Delay Time"}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        tl::DesktopAdNetwork::ResetAll();
        TakeRequests();
        PluginManager::RotationInterstitialAdsPreference = -1;
        facade->LoadedAd = ADS::NONE;
        facade->BackupRotationalInterstitialAdsCountInGame = 0;
        facade->lastShown = 0.0f;
        const std::size_t logFrom = tl::Log::LineCount();
        UseFixture(c.fixture);
        Frames(1);
        facade->RequestInterstitial();
        Seconds(6.0);
        Strings asked = Asked(false, logFrom);
        asked.resize(std::min(asked.size(), c.asked.size()));
        EXPECT_EQ(asked, c.asked);
        for (const std::string& line : c.logged) EXPECT_TRUE(tl::Log::Contains(line, logFrom)) << line;
        if (std::string(c.fixture) == "admob-in-delay.json") {
            const Strings loads = TakeRequests();
            EXPECT_EQ(std::count(loads.begin(), loads.end(), "ADMOB load Interstitial"), 0);
        }

        facade->ShowInterstialAd();
        EXPECT_EQ(AdNetwork(), c.shown);
        EXPECT_EQ(tl::Time::timeScale(), AdOpen() ? 0.0f : 1.0f);
        EXPECT_FALSE(tl::NativeCompanion::LoadingShown());
        if (AdOpen()) {
            // The close button comes after a short countdown; the game waits under the ad.
            tl::DesktopAdScreen::PressClose();
            EXPECT_TRUE(AdOpen());
            Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
            tl::DesktopAdScreen::PressClose();
            EXPECT_FALSE(AdOpen());
            EXPECT_EQ(tl::Time::timeScale(), 1.0f);
        }
        // Shown or not, the next request starts a new walk.
        EXPECT_TRUE(facade->LoadedAd == ADS::NONE || facade->LoadedAd == ADS::LOADING ||
                    facade->LoadedAd == ADS::NEWREQUEST)
            << tl::EnumToString(facade->LoadedAd);
    }
}

TEST_F(AdRotationTest, RotationStartsEachRequestAtTheNextNetworkOfItsGroup) {
    // Four networks that all fill, the first two rotating: requests start at A, B, A, B.
    UseDocument(R"({"InterstitialAdsShowingType": 2, "BackupRotationalInterstitialAdsCount": 2,
                    "InterstitialAds": [3, 5, 4, 2], "AdsDelay": {"AdToAdDelay": 0},
                    "DesktopAdNetworks": {"VUNGLE": {"loadDelay": 0.2}, "FACEBOOK": {"loadDelay": 0.2},
                                          "IRONSOURCE": {"loadDelay": 0.2}, "ADMOB": {"loadDelay": 0.2}}})");
    Strings shown;
    for (int i = 0; i < 4; ++i) {
        facade->RequestInterstitial();
        Seconds(0.5);
        facade->ShowInterstialAd();
        shown.push_back(AdNetwork());
        Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
        tl::DesktopAdScreen::PressClose();
    }
    EXPECT_EQ(shown, (Strings{"VUNGLE", "FACEBOOK", "VUNGLE", "FACEBOOK"}));

    // Plain rotation goes round the whole list.
    UseDocument(R"({"InterstitialAdsShowingType": 1, "InterstitialAds": [3, 5, 4],
                    "DesktopAdNetworks": {"VUNGLE": {"loadDelay": 0.2}, "FACEBOOK": {"loadDelay": 0.2},
                                          "IRONSOURCE": {"loadDelay": 0.2}}})");
    PluginManager::RotationInterstitialAdsPreference = -1;
    shown.clear();
    for (int i = 0; i < 4; ++i) {
        facade->RequestInterstitial();
        Seconds(0.5);
        facade->ShowInterstialAd();
        shown.push_back(AdNetwork());
        Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
        tl::DesktopAdScreen::PressClose();
    }
    EXPECT_EQ(shown, (Strings{"VUNGLE", "FACEBOOK", "IRONSOURCE", "VUNGLE"}));
}

TEST_F(AdRotationTest, NetworksAnsweringAtOnceEndTheWalkAfterOneRound) {
    // No network is configured: each says "no ad" inside the request, so one call would go
    // round the list for ever.
    UseDocument(R"({"InterstitialAds": [3, 1, 2], "RewardVideoAds": [3, 1, 2, 4], "AdsDelay": {"AdToAdDelay": 0}})");
    Frames(1);
    std::size_t from = tl::Log::LineCount();
    // AdMob answers through the main-thread queue, a frame later.
    facade->RequestInterstitial();
    Frames(2);
    EXPECT_EQ(Asked(false, from), (Strings{"VUNGLE", "ENGINEADS", "ADMOB"}));
    EXPECT_EQ(facade->LoadedAd, ADS::NONE);
    EXPECT_TRUE(Logged("PluginManager: no network has an interstitial; the request stops after one round"));
    from = tl::Log::LineCount();
    facade->RequestRewardedVideoAd();
    Frames(2);
    EXPECT_EQ(Asked(true, from), (Strings{"VUNGLE", "ENGINEADS", "ADMOB", "IRONSOURCE"}));
    EXPECT_EQ(facade->LoadedRewardedAd, ADS::NONE);
    // Nothing keeps asking in the background.
    from = tl::Log::LineCount();
    Seconds(5.0);
    EXPECT_TRUE(Asked(false, from).empty());
    EXPECT_TRUE(Asked(true, from).empty());
}

TEST_F(AdRotationTest, EntriesThatAreNoNetwork) {
    // APPLOVIN: the request stays open, and no later request of that kind asks anyone.
    UseDocument(R"({"InterstitialAds": [6, 3], "RewardVideoAds": [6, 3],
                    "DesktopAdNetworks": {"VUNGLE": {"loadDelay": 0.2}}})");
    facade->RequestInterstitial();
    facade->RequestRewardedVideoAd();
    EXPECT_EQ(facade->LoadedAd, ADS::LOADING);
    EXPECT_EQ(facade->LoadedRewardedAd, ADS::LOADING);
    Seconds(2.0);
    facade->RequestInterstitial();
    facade->RequestRewardedVideoAd();
    EXPECT_TRUE(TakeRequests().empty());
    facade->ShowInterstialAd();
    EXPECT_FALSE(AdOpen());
    facade->ShowRewardedVideoAd(RewardType_Velmora::None);
    EXPECT_EQ(Toasts(), Strings{"Please Wait Ad Loading"});

    // A list whose first entry is no network at all is not walked (it would restart for ever).
    facade->LoadedAd = ADS::NONE;
    UseDocument(R"({"InterstitialAds": [0, 3], "DesktopAdNetworks": {"VUNGLE": {"loadDelay": 0.2}}})");
    facade->RequestInterstitial();
    EXPECT_EQ(facade->LoadedAd, ADS::NONE);
    EXPECT_TRUE(Logged("which is no network; no interstitial is asked for"));
    // Further down the list, such an entry sends the walk back to the first network.
    UseDocument(R"({"InterstitialAds": [3, 9, 5], "DesktopAdNetworks": {"VUNGLE": {"result": "fail-load", "loadDelay": 0.2}}})");
    const std::size_t from = tl::Log::LineCount();
    facade->RequestInterstitial();
    Seconds(0.5);
    Strings asked = Asked(false, from);
    asked.resize(2);
    EXPECT_EQ(asked, (Strings{"VUNGLE", "VUNGLE"}));
}

TEST_F(AdRotationTest, WithoutConnectionNothingIsAskedAndVideosSaySo) {
    UseFixture("one-network-fills.json");
    SetOnline(false);
    facade->RequestInterstitial();
    facade->RequestRewardedVideoAd();
    Seconds(2.0);
    EXPECT_TRUE(TakeRequests().empty());
    facade->ShowInterstialAd();
    facade->ShowRewardedVideoAd(RewardType_Velmora::DoubleReward);
    EXPECT_FALSE(AdOpen());
    EXPECT_EQ(Toasts(), Strings{"Network Not Available"});
}

TEST_F(AdRotationTest, DefaultConfigurationNeverShowsAnAd) {
    // The packaged document and the built-in values alike: networks listed, none configured.
    for (const bool packaged : {true, false}) {
        SCOPED_TRACE(packaged ? "packaged" : "built-in");
        if (!packaged) data->BaseData = std::make_unique<BaseData>(ServerDataHandler::BuiltInBaseData());
        facade->LoadedAd = facade->LoadedRewardedAd = ADS::NONE;
        facade->RequestInterstitial();
        facade->RequestRewardedVideoAd();
        Seconds(1.0);
        facade->ShowInterstialAd();
        EXPECT_FALSE(AdOpen());
        // Every rewarded-video button answers at once, and nothing waits behind it.
        for (RewardType_Velmora placement : {RewardType_Velmora::None, RewardType_Velmora::DoubleReward,
                                             RewardType_Velmora::WatchToResume}) {
            EXPECT_TRUE(PluginManager::CanShowRewardedVideo(placement));
            facade->ShowRewardedVideoAd(placement);
            EXPECT_EQ(Toasts(), Strings{"Please Wait Ad Loading"});
            EXPECT_FALSE(AdOpen());
            EXPECT_FALSE(tl::NativeCompanion::LoadingShown());
        }
        EXPECT_EQ(tl::Time::timeScale(), 1.0f);
    }
}

}  // namespace
