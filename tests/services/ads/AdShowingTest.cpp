// Showing ads: what each network reports for a rewarded video watched, closed early or never
// shown; the timed level interstitials; and that no configuration of failures leaves the
// game under an ad or a loading indicator.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "services/StackManager.h"
#include "services/ads/AdFixture.h"

namespace {

using Strings = std::vector<std::string>;
using Result = tl::DesktopAdNetwork::Result;

// Plays the request, load, show and close cycle of the ad facade against desktop ad networks whose
// behaviour is scripted by a configuration document. A test sets such a document, asks for an ad,
// lets time pass for the load, shows the ad, and then reads the ad screen, the time scale and the
// two report counters. The order matters: the document comes before the request, and the show
// comes after the load has had its time. Tests that loop over networks reset them and the facade's
// loaded fields before each round, because both outlive a round.
const char* const kNetworks[] = {"ENGINEADS", "ADMOB", "VUNGLE", "IRONSOURCE", "FACEBOOK"};

// Looks the value up by its printed name, so the names in kNetworks must match EnumToString
// exactly. VUNGLE gives 3, the number the timed-interstitial test writes by hand; a name that
// matches none of 1 to 5 gives -1.
int ValueOf(const std::string& network) {
    for (int v = 1; v <= 5; ++v)
        if (tl::EnumToString(static_cast<ADS>(v)) == network) return v;
    return -1;
}

// A page's own back-key handling, made after the ad screen (as a menu loaded later is): it
// polls the key later in the frame than the ad does.
class BackKeyListener : public tl::Component {
public:
    // Counts the frames in which the key was seen going down. One Back() adds 1 if nothing took
    // the key first, and 0 if the ad did.
    int heard = 0;
    void Update() override {
        if (tl::Input::BackKeyDown()) ++heard;
    }
};

class AdShowingTest : public AdTest {
protected:
    // The base set-up runs first, then both reports are pointed at the counters. The lambdas hold
    // this fixture, so each test installs its own; the closed-early test clears one of them again
    // to do without a listener.
    void SetUp() override {
        AdTest::SetUp();
        PluginManager::MainThreadOnRewardedFinished = [this] { ++finished; };
        PluginManager::RewardVideoMiddleClosed = [this] { ++middleClosed; };
    }
    // A document with that one network, for both kinds, configured as given.
    void OnlyNetwork(const std::string& network, const std::string& result, double videoLength = 6.0,
                     double loadDelay = 0.5) {
        // The number goes into both ad lists while the name keys the network's own settings, so
        // the two must belong together: for VUNGLE the lists read [3]. AdToAdDelay is 0 so that a
        // test can show one ad soon after another.
        const int v = ValueOf(network);
        UseDocument("{\"InterstitialAds\": [" + std::to_string(v) + "], \"RewardVideoAds\": [" + std::to_string(v) +
                    "], \"AdsDelay\": {\"AdToAdDelay\": 0}, \"DesktopAdNetworks\": {\"" + network +
                    "\": {\"result\": \"" + result + "\", \"loadDelay\": " + std::to_string(loadDelay) +
                    ", \"videoLength\": " + std::to_string(videoLength) + "}}}");
    }
    // Asks until the network holds a video (networks that load by themselves say "none" to
    // the first request).
    void RequestRewarded(double loadDelay = 0.5) {
        // The load gets its delay plus 0.2 seconds, then a second request picks up the result: 0.7
        // seconds and 0.1 more with the default. The argument only sets how long to wait, so it
        // must not be shorter than the loadDelay in the document.
        facade->RequestRewardedVideoAd();
        Seconds(loadDelay + 0.2);
        facade->RequestRewardedVideoAd();
        Seconds(0.1);
    }
    // The same two requests for an interstitial. Here too the argument has to follow the document:
    // the timed test passes 0.2 to match its own loadDelay and so waits 0.4 seconds between them.
    void RequestInterstitial(double loadDelay = 0.5) {
        Frames(1);
        facade->RequestInterstitial();
        Seconds(loadDelay + 0.2);
        facade->RequestInterstitial();
        Seconds(0.1);
    }

    // A whole press, one frame down and one frame up. The release lets a second Back() in the same
    // test count as a new press.
    void Back() {
        tl::Input::InjectKey(tl::kBackKey, true);
        Frames(1);
        tl::Input::InjectKey(tl::kBackKey, false);
        Frames(1);
    }

    // The fixture is built once per test, not once per round, so tests with several rounds set
    // these back to zero themselves.
    int finished = 0;
    int middleClosed = 0;
};

// Crosses five networks with four outcomes, twenty rounds in all. A video that was shown must end
// in exactly one of the two reports, and one that failed to show in neither.
TEST_F(AdShowingTest, RewardedVideoReportsByNetwork) {
    struct Outcome {
        const char* result;
        // Separates the player's close from the network's own. Both count as middleClosed, but
        // only this one needs PressClose, two seconds into the video.
        bool pressCloseEarly;
        int finished, middleClosed;
        bool shown;
    };
    const Outcome outcomes[] = {
        {"fill", false, 1, 0, true},         // watched to the end
        {"fill", true, 0, 1, true},          // the player closes it half-way
        {"close-early", false, 0, 1, true},  // the network's video closes itself early
        {"fail-show", false, 0, 0, false},   // nothing comes up; no report either way
    };
    for (const char* network : kNetworks) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(network) + " " + o.result + (o.pressCloseEarly ? " closed by the player" : ""));
            // Whatever the previous round left behind would mix with this one, so the networks,
            // the recorded requests, the counters and the loaded field are all cleared before the
            // new document is set.
            tl::DesktopAdNetwork::ResetAll();
            TakeRequests();
            finished = middleClosed = 0;
            facade->LoadedRewardedAd = ADS::NONE;
            OnlyNetwork(network, o.result);
            RequestRewarded();
            // Fatal, because showing without a loaded video would say nothing about the outcome.
            // It ends the whole test, not just this round.
            ASSERT_EQ(tl::EnumToString(facade->LoadedRewardedAd), network);

            facade->ShowRewardedVideoAd(RewardType_Velmora::DoubleReward);
            EXPECT_EQ(facade->RewardPlacement, RewardType_Velmora::DoubleReward);
            EXPECT_EQ(AdOpen(), o.shown);
            if (o.shown) {
                EXPECT_EQ(tl::DesktopAdScreen::Current().kind, tl::DesktopAdNetwork::Kind::Rewarded);
                EXPECT_NEAR(tl::DesktopAdScreen::SecondsLeft(), 6.0, 1e-6);
                // The open ad holds the time scale at 0, so the countdown cannot depend on scaled
                // time: 6.0 less the 2 seconds played leaves 4.0, give or take 0.05.
                EXPECT_EQ(tl::Time::timeScale(), 0.0f);
                Seconds(2.0);
                EXPECT_NEAR(tl::DesktopAdScreen::SecondsLeft(), 4.0, 0.05) << "the countdown runs while the game stands";
                if (o.pressCloseEarly) tl::DesktopAdScreen::PressClose();
            }
            // Outlasts the 4 seconds a watched video still has, with one second over for its
            // report to arrive. A second report within that time would show in the counters.
            Seconds(5.0);
            EXPECT_FALSE(AdOpen());
            EXPECT_EQ(tl::Time::timeScale(), 1.0f);
            EXPECT_EQ(finished, o.finished);
            EXPECT_EQ(middleClosed, o.middleClosed);
        }
    }
}

// The two failures differ in what the facade holds: after "fail-show" it has the network's ad and
// only the show comes to nothing, after "fail-load" it never has it.
TEST_F(AdShowingTest, InterstitialByNetwork) {
    for (const char* network : kNetworks) {
        for (const char* result : {"fill", "fail-show", "fail-load"}) {
            SCOPED_TRACE(std::string(network) + " " + result);
            tl::DesktopAdNetwork::ResetAll();
            facade->LoadedAd = ADS::NONE;
            OnlyNetwork(network, result);
            RequestInterstitial();
            const bool fills = std::string(result) != "fail-load";
            EXPECT_EQ(facade->LoadedAd == static_cast<ADS>(ValueOf(network)), fills) << tl::EnumToString(facade->LoadedAd);
            facade->ShowInterstialAd();
            EXPECT_EQ(AdOpen(), std::string(result) == "fill");
            // The close is not offered before this delay. The wait and the press also run when no
            // ad came up, and must then leave the time scale at 1.
            Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
            tl::DesktopAdScreen::PressClose();
            EXPECT_FALSE(AdOpen());
            EXPECT_EQ(tl::Time::timeScale(), 1.0f);
        }
    }
}

TEST_F(AdShowingTest, ClosedEarlyAsksForTheNextVideoAndPaysNothing) {
    // No reward payer listening: the facade asks for the next video itself.
    PluginManager::RewardVideoMiddleClosed = nullptr;
    OnlyNetwork("VUNGLE", "fill");
    RequestRewarded();
    // Drops the requests made while loading, so that the list checked below begins with the show.
    TakeRequests();
    facade->ShowRewardedVideoAd(RewardType_Velmora::WatchToResume);
    Seconds(1.0);
    tl::DesktopAdScreen::PressClose();
    Frames(2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(TakeRequests(), (Strings{"VUNGLE show Rewarded", "VUNGLE load Rewarded"}));
    // Longer than the load delay of 0.5 seconds, so the video the facade asked for by itself is
    // ready without another request from the test.
    Seconds(1.0);
    EXPECT_EQ(facade->LoadedRewardedAd, ADS::VUNGLE);
}

TEST_F(AdShowingTest, RewardIsPaidOnTheGameThreadAFrameLater) {
    OnlyNetwork("ADMOB", "fill", 2.0);
    RequestRewarded();
    facade->ShowRewardedVideoAd(RewardType_Velmora::None);
    // Steps frame by frame to stop right where the ad closes, since the report is due only a frame
    // or two later. The limit of 1000 ends the loop if the ad stays open.
    int framesToEnd = 0;
    while (AdOpen() && framesToEnd < 1000) {
        Frames(1);
        ++framesToEnd;
    }
    EXPECT_EQ(finished, 0) << "the network's report waits for the main-thread queue";
    Frames(2);
    EXPECT_EQ(finished, 1);
    Seconds(3.0);
    EXPECT_EQ(finished, 1) << "paid once";
}

TEST_F(AdShowingTest, TimedLevelInterstitials) {
    // The level-failed one alternates when the document says so: failures 1, 3 and 5 show it.
    UseDocument(R"({"InterstitialAds": [3], "isalterAds": true,
                    "AdsDelay": {"AdToAdDelay": 0, "LevelCompletedDelay": 1.5, "LevelFailedDelay": 0.5},
                    "DesktopAdNetworks": {"VUNGLE": {"loadDelay": 0.2}}})");
    std::vector<bool> shown;
    for (int failure = 1; failure <= 5; ++failure) {
        RequestInterstitial(0.2);
        // Only log lines written from here on count; otherwise the line of failure 1 would also
        // answer for failure 2.
        const std::size_t from = tl::Log::LineCount();
        facade->ShowLevelFailedInterstitialAd();
        EXPECT_EQ(tl::Log::Contains("Level Failed Ad Called", from), failure % 2 == 1) << failure;
        // The delay of 0.5 seconds is bracketed: nothing may be open at 0.4, and at 0.6 the odd
        // failures have their ad.
        Seconds(0.4);
        EXPECT_FALSE(AdOpen()) << "not before the delay";
        Seconds(0.2);
        shown.push_back(AdOpen());
        Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
        tl::DesktopAdScreen::PressClose();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
    // Failures that showed nothing are counted as well: three ads, five failures.
    EXPECT_EQ(PluginManager::LevelFailCount, 5);

    // Level completed and pause-to-home wait the level-completed delay of game time.
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "pause to home" : "level completed");
        RequestInterstitial(0.2);
        if (home) facade->ShowPauseToHomeInterstitalAd();
        else facade->ShowLevelCompletedInterstitialAd();
        // Brackets the delay of 1.5 seconds at 1.4 and 1.6. Had the level-failed delay of 0.5 been
        // used instead, the ad would already be open at the first check.
        Seconds(1.4);
        EXPECT_FALSE(AdOpen());
        Seconds(0.2);
        EXPECT_TRUE(AdOpen());
        Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
        tl::DesktopAdScreen::PressClose();
    }
}

TEST_F(AdShowingTest, NoFailureKeepsTheGameCovered) {
    // Whatever the networks do, a rewarded video is over within the load time-out and its own
    // length, and nothing holds a loading indicator up.
    const Strings results{"fill", "fail-load", "fail-show", "close-early", "no such result"};
    // Five networks, five results and two load delays make fifty rounds. The last result is a name
    // no network knows, and a load of 1000 seconds outlasts the polling below.
    for (const char* network : kNetworks) {
        for (const std::string& result : results) {
            for (double loadDelay : {0.0, 1000.0}) {
                SCOPED_TRACE(std::string(network) + " " + result + " load " + std::to_string(loadDelay));
                tl::DesktopAdNetwork::ResetAll();
                facade->LoadedRewardedAd = ADS::NONE;
                OnlyNetwork(network, result, 4.0, loadDelay);
                facade->RequestRewardedVideoAd();
                double waited = 0.0;
                // Asks again every half second, because some networks have nothing to offer on the
                // first request. It stops early once the field holds something other than NONE or
                // a waiting state, and otherwise one second past the time-out.
                for (; waited < tl::DesktopAdNetwork::kLoadTimeout + 1.0; waited += 0.5) {
                    facade->RequestRewardedVideoAd();
                    if (facade->LoadedRewardedAd != ADS::LOADING && facade->LoadedRewardedAd != ADS::NEWREQUEST &&
                        facade->LoadedRewardedAd != ADS::NONE)
                        break;
                    Seconds(0.5);
                }
                // Runs even if the polling ended with nothing loaded, since a show without a video
                // must not cover the game either.
                facade->ShowRewardedVideoAd(RewardType_Velmora::None);
                Seconds(4.0 + 0.5);
                EXPECT_FALSE(AdOpen());
                EXPECT_FALSE(tl::NativeCompanion::LoadingShown());
                EXPECT_EQ(tl::Time::timeScale(), 1.0f);
            }
        }
    }
}

TEST_F(AdShowingTest, PromotedPictureWhenCachedElseThePlainCard) {
    OnlyNetwork("VUNGLE", "fill");
    RequestInterstitial();
    facade->ShowInterstialAd();
    ASSERT_TRUE(AdOpen());
    // The picture object and the label with the network's name exclude each other, so looking for
    // both tells which form of the ad was built.
    tl::GameObject* picture = tl::GameObject::Find(tl::DesktopAdScreen::kPictureName);
    EXPECT_EQ(picture, nullptr) << "no picture cached: the card";
    tl::GameObject* name = tl::GameObject::Find(tl::DesktopAdScreen::kNetworkName);
    ASSERT_NE(name, nullptr);
    Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
    tl::DesktopAdScreen::PressClose();

    // A damaged picture is passed over as silently as a missing one.
    {
        // The inner block closes the stream, so the bytes are on disk before the next ad looks for
        // the picture.
        std::ofstream bad(folder.path() / tl::DesktopAdScreen::kPictureFile);
        bad << "not a picture";
    }
    RequestInterstitial();
    facade->ShowInterstialAd();
    ASSERT_TRUE(AdOpen());
    EXPECT_EQ(tl::GameObject::Find(tl::DesktopAdScreen::kPictureName), nullptr);
    EXPECT_NE(tl::GameObject::Find(tl::DesktopAdScreen::kNetworkName), nullptr);
    Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
    tl::DesktopAdScreen::PressClose();

    // A cached picture takes the card's place, at its own shape.
    ASSERT_TRUE(tl::Bitmap(400, 200, {200, 40, 40, 255}).WritePng(folder.path() / tl::DesktopAdScreen::kPictureFile));
    RequestInterstitial();
    facade->ShowInterstialAd();
    ASSERT_TRUE(AdOpen());
    picture = tl::GameObject::Find(tl::DesktopAdScreen::kPictureName);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<tl::RawImage>()->texture,
              "file://" + (folder.path() / tl::DesktopAdScreen::kPictureFile).string());
    // The bitmap is 400 by 200, so the width must be twice the height whatever size the ad gives
    // it.
    const glm::vec2 size = tl::RectTransform::Of(picture)->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 2.0f * size.y);
    EXPECT_EQ(tl::GameObject::Find(tl::DesktopAdScreen::kNetworkName), nullptr);
}

TEST_F(AdShowingTest, TheBackKeyActsOnTheAdAlone) {
    // "BaseScene" answers a back key nobody holds with the exit question; a page's entry on the
    // back-action stack, or a page polling the key itself, answers it first.
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("BaseScene"));
    using Kind = tl::DesktopAdNetwork::Kind;
    struct Case {
        const char* what;
        Kind kind;
        double pressAt;  // seconds into the ad
        bool openAfter;
        int middleClosed;
    } cases[] = {
        {"an interstitial before its close is offered", Kind::Interstitial, 1.0, true, 0},
        {"an interstitial once its close is offered", Kind::Interstitial, tl::DesktopAdScreen::kInterstitialCloseDelay + 0.1,
         false, 0},
        {"a rewarded video: closed early", Kind::Rewarded, 2.0, false, 1},
    };
    for (const Case& c : cases) {
        // Each case runs with and without a stack entry, because a key that slipped past the ad
        // would show differently: the entry would run, or the empty stack would bring up the exit
        // question.
        for (bool pageEntry : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (pageEntry ? ", a page's entry on the stack" : ", an empty stack"));
            tl::DesktopAdNetwork::ResetAll();
            facade->LoadedAd = facade->LoadedRewardedAd = ADS::NONE;
            finished = middleClosed = 0;
            OnlyNetwork("VUNGLE", "fill");
            int entryRuns = 0;
            if (pageEntry) {
                CallMethod entry;
                entry.fun = [&entryRuns] { ++entryRuns; };
                StackManager::Instance()->Push(entry);
            }
            if (c.kind == Kind::Rewarded) {
                RequestRewarded();
                facade->ShowRewardedVideoAd(RewardType_Velmora::None);
            } else {
                RequestInterstitial();
                facade->ShowInterstialAd();
            }
            ASSERT_TRUE(AdOpen());
            auto* page = tl::GameObject::Create("PageUnderTheAd")->AddComponent<BackKeyListener>();
            Seconds(c.pressAt);
            Back();
            EXPECT_EQ(AdOpen(), c.openAfter);
            EXPECT_EQ(entryRuns, 0);
            EXPECT_EQ(page->heard, 0);
            EXPECT_FALSE(tl::NativeCompanion::DialogOpen()) << "no exit question under the ad";
            // Only the first case gets here: its press at 1.0 second was swallowed without closing
            // the ad. After the full delay the same key closes it, still unheard by the page.
            if (AdOpen()) {
                Seconds(tl::DesktopAdScreen::kInterstitialCloseDelay);
                Back();
                EXPECT_FALSE(AdOpen()) << "the back key closes it once its close is offered";
                EXPECT_EQ(page->heard, 0);
            }
            Frames(2);
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(middleClosed, c.middleClosed);

            // With the ad gone the key reaches the game again.
            Back();
            // Shows that the zeros above came from the ad taking the key and not from listeners
            // that were deaf. The exit question opens only where no entry answered.
            EXPECT_EQ(page->heard, 1);
            EXPECT_EQ(entryRuns, pageEntry ? 1 : 0);
            EXPECT_EQ(tl::NativeCompanion::DialogOpen(), !pageEntry);
            // The entry, the dialog and the page are taken away so that none of them answers the
            // key in the next round.
            if (pageEntry) StackManager::Instance()->Pop();
            if (tl::NativeCompanion::DialogOpen()) tl::NativeCompanion::PressDialogButton(false);
            Frames(1);
            tl::Engine::Get().Destroy(page->gameObject());
        }
    }
}

}  // namespace
