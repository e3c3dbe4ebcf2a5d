// Rating and sharing as the player meets them after a level: the star rate pop-up at the
// levels the configuration lists, until the player rates or declines (also after a restart on
// the same data folder), where rating leads, and the share question.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/DesktopShell.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "progress/GameDataHandler.h"
#include "services/BaseData.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/rate/RateAndShare.h"
#include "services/rate/RatePopHandler.h"
#include "services/rate/RatePopUp_Velmora.h"
#include "services/rate/RateShareSettings.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using tl::NativeCompanion;
using PopUp = RatePopUp_Velmora;

// Each test begins inside a running game made by Start. Stop ends that run but leaves the folder,
// so a later Start sees just what was written to disk. `config` is copied into the services by
// Start; a test that changes it afterwards must install a new copy itself or restart.
class RateAndShareTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The configuration is shared by the whole process, so it is saved before the app id
        // changes and put back in TearDown. The id ends up in the store address one test expects.
        savedConfig = ServicesConfig::Current();
        ServicesConfig::Current().AppId = "com.example.rails";
        tl::UrlOpener::SetRecording(true);
        Start();
    }
    void TearDown() override {
        Stop();
        ServicesConfig::Current() = savedConfig;
        EngineTest::TearDown();
    }

    // A run on the test's data folder: the preference store, the save data, the services.
    void Start() {
        // The store is opened first, so the services created below find this test's preferences.
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        tl::UrlOpener::ClearRecord();
        tl::Input::Reset();
        tl::SceneManager::ResetState();
        tl::SceneManager::Register("TitlePage", [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("TitlePage"));
        PluginManager::EnsureCreated();
        // The path has to be set before the first frame, because that frame reads the save data.
        GameDataHandler::EnsureCreated()->localGameDataPath = (folder.path() / "GameData.dat").string();
        Frames(1);  // the bridge's first tick, the save data read, the packaged documents in
        // Installed after the frame that reads the packaged documents, which would otherwise take
        // the place of the test's configuration.
        ServerDataHandler::Instance()->BaseData = std::make_unique<BaseData>(config);
        // Drops the native calls made while starting, so a test sees its own calls only.
        NativeCompanion::TakeRecord();
    }
    // The game closes (the save data is written as it quits) and everything in memory goes.
    void Stop() {
        // Quitting comes first, while the save data handler still exists to write its file. The
        // preference store is closed last, after the engine has let go of its objects.
        tl::Engine::Get().SendApplicationQuit();
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        tl::Input::Reset();
        tl::SceneManager::ResetState();
        tl::Engine::Get().Reset();
        tl::PlayerPrefs::Close();
    }
    void Restart() {
        Stop();
        Start();
    }

    // The level-complete check of `level`; answers whether the star pop-up opened.
    bool CompleteLevel(int level) {
        // The answer is the pop-up's state one frame later, not a change in it: a pop-up still
        // open from an earlier level would count as opened. Tests therefore close it before the
        // next call.
        RateAndShare::CheckAfterLevelComplete(level);
        Frames(1);
        return Open();
    }
    // Looked up afresh on each call, since a restart replaces the handler and its pop-up. Null
    // means there is no handler or no pop-up yet, which Open treats as closed.
    static tl::GameObject* PopUpObject() {
        RatePopHandler* handler = RatePopHandler::Instance();
        return handler ? handler->RatePopObj.get() : nullptr;
    }
    static bool Open() { return PopUpObject() && PopUpObject()->activeSelf(); }
    // Needs an existing pop-up, so call it only after CompleteLevel has answered true.
    static PopUp* Rate() { return PopUpObject()->GetComponent<PopUp>(); }
    static bool Shown(const tl::Ref<tl::GameObject>& o) { return o && o->activeSelf(); }
    void Press(const std::string& name) {
        tl::GameObject* o = tl::GameObject::Find(name);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<tl::Button>()->Click();
        Frames(1);
    }
    // The star buttons are named from zero: Stars(5) presses the object "4".
    void Stars(int count) { Press(std::to_string(count - 1)); }
    int LitStars() const {
        int lit = 0;
        // A star counts as lit when its first child is active, so the order of a star's children
        // matters here.
        for (const auto& star : Rate()->Stars) lit += star->transform().GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        return lit;
    }
    // Press and release get a frame each, so the next Back arrives as a new key press.
    void Back() {
        tl::Input::InjectKey(tl::KeyCode::Escape, true);
        Frames(1);
        tl::Input::InjectKey(tl::KeyCode::Escape, false);
        Frames(1);
    }

    // Level 3 asks for a rating only, level 5 for a share only, and level 7 is on both lists,
    // which is what the test of their order relies on.
    static BaseData Configured() {
        BaseData c;
        c.RatePopUp.isEnabled = true;
        c.RatePopUp.levelNumbers = {3, 7};
        c.SharePopUp.levelNumbers = {5, 7};
        c.SharePopUp.message = "Share Trackline with your friends";
        c.Share.FacebookShare = "facebook text";
        c.Share.TwitterShare = "twitter text";
        c.Share.WhatsAppShare = "whatsapp text";
        return c;
    }

    test_support::TempFolder folder{"trackline-rate"};
    BaseData config = Configured();
    ServicesConfig savedConfig;
};

TEST_F(RateAndShareTest, ThePopUpOpensOnlyAfterTheListedLevelsWhileTheInvitationIsEnabled) {
    // Without this the share question would also come up at levels 5 and 7 and mix with the back
    // key presses below.
    config.SharePopUp.levelNumbers.clear();
    ServerDataHandler::Instance()->BaseData = std::make_unique<BaseData>(config);
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        // Marks the end of the log, so a line written for an earlier level cannot satisfy this
        // level's check.
        const std::size_t from = tl::Log::LineCount();
        EXPECT_EQ(CompleteLevel(level), level == 3 || level == 7);
        EXPECT_TRUE(tl::Log::Contains(level == 3 || level == 7 ? "Contains:True" : "Contains:False", from));
        // The back key is the later button: it closes the pop-up and the invitation stays.
        if (Open()) Back();
        EXPECT_FALSE(Open());
    }
    config.RatePopUp.isEnabled = false;
    // Start installs `config` again, which is how the switched-off invitation reaches the
    // services.
    Restart();
    const std::size_t from = tl::Log::LineCount();
    EXPECT_FALSE(CompleteLevel(3)) << "switched off";
    EXPECT_FALSE(tl::Log::Contains("Contains:", from)) << "nothing to look up";
}

TEST_F(RateAndShareTest, RatingOrDecliningEndsTheInvitationForGoodAcrossARestartWhileLaterDoesNot) {
    const struct {
        const char* way;
        int stars;           // 0: later
        const char* button;
        bool ends;
        const char* key;     // the stored key that says so
    } answers[] = {
        {"rated", 5, PopUp::kRateButtonName, true, "DoneWithRating"},
        {"declined", 2, PopUp::kThankYouButtonName, true, "CanclRatingForCurrentGame"},
        {"later", 0, PopUp::kLaterButtonName, false, nullptr},
    };
    // The "later" row presses a button that is shown only with this setting.
    config.RatePopUp.isNotNowButton = true;
    for (const auto& a : answers) {
        SCOPED_TRACE(a.way);
        // Each answer starts as a new player. The run must end before its folder is emptied,
        // because Stop writes the save data and closes the store in it.
        Stop();
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        Start();
        ASSERT_TRUE(CompleteLevel(3));
        if (a.stars > 0) Stars(a.stars);
        Press(a.button);
        EXPECT_FALSE(Open());
        // Level 7 is on the share list too, but CompleteLevel reports the star pop-up alone, so a
        // share question does not change this answer.
        EXPECT_EQ(CompleteLevel(7), !a.ends);
        if (Open()) Back();
        // A second run on the same data folder remembers the answer.
        Restart();
        EXPECT_EQ(CompleteLevel(3), !a.ends);
        // The flag is expected after a decline as well as after a rating, so it says that the
        // invitation is over rather than that the player rated.
        EXPECT_EQ(GameDataHandler::Instance()->GameData->isRated, a.ends);
        if (a.key) {
            EXPECT_EQ(tl::PlayerPrefs::GetInt(a.key), 1);
        }
        if (Open()) Back();
    }
}

TEST_F(RateAndShareTest, TheStarsChooseBetweenTheStoreAndTheThankYou) {
    const struct {
        std::vector<int> taps;
        bool store;
        int lit;
    } cases[] = {
        {{1}, false, 1}, {{3}, false, 3}, {{4}, true, 4}, {{5}, true, 5}, {{5, 3}, false, 3}, {{2, 4}, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps));
        ASSERT_TRUE(CompleteLevel(3));
        EXPECT_EQ(LitStars(), 0) << "a new pop-up starts with no star";
        EXPECT_FALSE(Shown(Rate()->RateButton));
        EXPECT_FALSE(Shown(Rate()->ThankYouButton));
        // The last tap decides: {5, 3} ends with three stars and the thank-you button, {2, 4} with
        // four stars and the store button. Four is the lowest count that leads to the store.
        for (int t : c.taps) Stars(t);
        EXPECT_EQ(Rate()->selectedStars, c.taps.back());
        EXPECT_EQ(LitStars(), c.lit);
        EXPECT_EQ(Shown(Rate()->RateButton), c.store);
        EXPECT_EQ(Shown(Rate()->ThankYouButton), !c.store);
        // Leaving by the back key keeps the invitation alive, so the next case can open the pop-up
        // at level 3 again.
        Back();
    }
}

TEST_F(RateAndShareTest, RatingOpensTheConfiguredStorePageAndThankingOpensNothing) {
    ASSERT_TRUE(CompleteLevel(3));
    Stars(3);
    Press(PopUp::kThankYouButtonName);
    EXPECT_TRUE(tl::UrlOpener::Opened().empty());
    EXPECT_TRUE(Logged(PopUp::kThankYouEvent));
    std::vector<std::string> toasts;
    for (const tl::NativeCall& c : NativeCompanion::TakeRecord())
        if (c.method == "showMessage") toasts.push_back(c.args.at(0));
    EXPECT_EQ(toasts, std::vector<std::string>{"Thank You for Your Feedback"});

    // The thank-you has ended the invitation in this folder, so the rating half needs an empty
    // one. Start also clears the recorded addresses.
    Stop();
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    Start();
    ASSERT_TRUE(CompleteLevel(7));
    Stars(4);
    Press(PopUp::kRateButtonName);
    EXPECT_EQ(tl::UrlOpener::Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.rails"});
    EXPECT_TRUE(Logged(PopUp::kRateEvent));
    // Still true right after a rating, so this does not tell whether the player has already
    // answered.
    EXPECT_TRUE(PluginManager::CanRate());
}

TEST_F(RateAndShareTest, TheLaterButtonShowsOnlyWhereTheConfigurationAllowsItAndReportsTheClose) {
    // Both rounds use level 3, which works because neither way of closing ends the invitation. The
    // back key must report the same event as the button, even where the button is hidden.
    for (bool later : {false, true}) {
        SCOPED_TRACE(later);
        config.RatePopUp.isNotNowButton = later;
        ServerDataHandler::Instance()->BaseData = std::make_unique<BaseData>(config);
        ASSERT_TRUE(CompleteLevel(3));
        EXPECT_EQ(Shown(Rate()->LaterButton), later);
        const std::size_t from = tl::Log::LineCount();
        if (later) {
            Press(PopUp::kLaterButtonName);
        } else {
            Back();
        }
        EXPECT_FALSE(Open());
        EXPECT_TRUE(tl::Log::Contains(PopUp::kLaterEvent, from));
        EXPECT_FALSE(RateShareSettings::HasRated());
    }
}

TEST_F(RateAndShareTest, TheShareQuestionComesAtItsLevelsEveryTimeAndAfterTheRatePopUpWhenBothBelong) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(CompleteLevel(5));
        ASSERT_TRUE(NativeCompanion::DialogOpen()) << "round " << round;
        EXPECT_EQ(NativeCompanion::Dialog().message, "Share Trackline with your friends");
        NativeCompanion::PressDialogButton(true);
        Frames(1);
        // The copied texts are not reset between rounds, so the count goes 1, then 2: accepting
        // once does not stop the question from coming again.
        EXPECT_EQ(tl::DesktopShell::CopiedTexts().size(), static_cast<std::size_t>(round + 1));
    }
    EXPECT_FALSE(CompleteLevel(4));
    EXPECT_FALSE(NativeCompanion::DialogOpen());

    // The share question waits while the star pop-up is open and appears once Back has closed it.
    ASSERT_TRUE(CompleteLevel(7));
    EXPECT_FALSE(NativeCompanion::DialogOpen()) << "one question at a time";
    Back();
    EXPECT_TRUE(NativeCompanion::DialogOpen());
    NativeCompanion::PressDialogButton(false);
    Frames(1);
    EXPECT_EQ(tl::DesktopShell::CopiedTexts().size(), 2u) << "cancel shares nothing";
}

TEST_F(RateAndShareTest, EachShareTargetGetsItsConfiguredText) {
    const std::pair<NativeShare, std::string> cases[] = {
        {NativeShare::FACEBOOK, "facebook text"}, {NativeShare::INSTAGRAM, "facebook text"},
        {NativeShare::TWITTER, "twitter text"},   {NativeShare::WHATSAPP, "whatsapp text"},
        {NativeShare::COMMON, PluginManager::kShareMessage},
    };
    for (const auto& [target, text] : cases) {
        SCOPED_TRACE(tl::EnumToString(target));
        // Cleared for each target, so the list holds exactly the one text this share copied.
        tl::DesktopShell::Reset();
        PluginManager::Instance()->NativeShare(target);
        EXPECT_EQ(tl::DesktopShell::CopiedTexts(), std::vector<std::string>{text});
    }
    // Without a text of its own a target passes the game's message.
    config.Share.TwitterShare.clear();
    ServerDataHandler::Instance()->BaseData = std::make_unique<BaseData>(config);
    tl::DesktopShell::Reset();
    PluginManager::Instance()->NativeShare(NativeShare::TWITTER);
    EXPECT_EQ(tl::DesktopShell::CopiedTexts(), std::vector<std::string>{PluginManager::kShareMessage});
}

}  // namespace
