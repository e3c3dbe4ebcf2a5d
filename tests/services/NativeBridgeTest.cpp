// The native bridge on the services object: what it tells the companion, what it does with
// the companion's answers, and the back key through the back-action stack.
#include <gtest/gtest.h>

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
#include "progress/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/StackManager.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using tl::NativeCompanion;
using Bridge = VelmoraLibHandler_Velmora;

// Puts the services on a title scene with recorded companion, desktop and address calls, so tests
// can inject keys or answers and read back what would have reached the platform.
class NativeBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The preferences live in a temporary folder owned by the fixture, and are opened before
        // the services are created.
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        tl::UrlOpener::SetRecording(true);
        tl::UrlOpener::ClearRecord();
        tl::Input::Reset();
        tl::SceneManager::ResetState();
        // Both scenes are registered with empty builders: only their names matter here, since the
        // back key behaves differently in each.
        for (const char* name : {"TitlePage", "GameUI"}) tl::SceneManager::Register(name, [] {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("TitlePage"));
        PluginManager::EnsureCreated();
        // The instances exist only after the facade has been created, and the fatal checks below
        // stop a test before it uses a null one.
        bridge = Bridge::Instance();
        stack = StackManager::Instance();
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(stack, nullptr);
        Frames(1);  // the bridge's first tick makes the native object
        // Counts how often start-up is told to go on after an update is declined. It is the only
        // way the tests see that signal.
        Bridge::UpdateVersionCancel.Connect(bridge, [this] { ++cancelled; });
    }
    void TearDown() override {
        // These hooks are shared by the whole class, not held per bridge, so they go back to
        // "offline" and "no offer" for the next test.
        Bridge::Connectivity = [] { return false; };
        Bridge::Promo = [] { return std::optional<Bridge::PromoOffer>{}; };
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        tl::Input::Reset();
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        // The store is closed after the engine's teardown, so it is still open while the objects
        // go away.
        tl::PlayerPrefs::Close();
    }
    // Press and release get a frame each, so calling this twice counts as two separate presses and
    // not one held key.
    void Back() {
        tl::Input::InjectKey(tl::KeyCode::Escape, true);
        Frames(1);
        tl::Input::InjectKey(tl::KeyCode::Escape, false);
        Frames(1);
    }
    // The player answers the open alert; the answer comes back next frame.
    void Answer(bool yes) {
        // A failed check here leaves only this helper, not the calling test, which goes on with
        // its own checks.
        ASSERT_TRUE(NativeCompanion::DialogOpen());
        NativeCompanion::PressDialogButton(yes);
        Frames(1);
    }
    // Returns the toast texts since the last call. Taking the record empties it, so other
    // companion calls recorded in between are lost too; a test that needs them must read the
    // record first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const tl::NativeCall& c : NativeCompanion::TakeRecord())
            if (c.method == "showMessage") out.push_back(c.args.at(0));
        return out;
    }

    test_support::TempFolder folder{"trackline-bridge"};
    Bridge* bridge = nullptr;
    StackManager* stack = nullptr;
    int cancelled = 0;
};

TEST_F(NativeBridgeTest, TheFirstTickTellsTheCompanionWhereToAnswerAndMakesTheReminderChannel) {
    const auto record = NativeCompanion::TakeRecord();
    // At least two, because only the first two calls and their order are fixed; more may follow.
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[0].method, "Initilize");
    // The companion is given the name of the object its answers are to be sent to.
    EXPECT_EQ(record[0].args, std::vector<std::string>{"PluginManager"});
    EXPECT_EQ(record[1].method, "createNotificationChannel");
    EXPECT_EQ(record[1].args, (std::vector<std::string>{"channel name", "channel_description", "channel_id"}));
    EXPECT_TRUE(bridge->nativeFunctionalities);
    EXPECT_EQ(bridge->StackManager.get(), stack);
}

// Each row opens an alert of one kind, answers it and checks every possible effect, so an answer
// that also triggers another kind's action fails.
TEST_F(NativeBridgeTest, AlertAnswersActByTheKindOfTheAlert) {
    // The loop writes to the game data directly, so it must be set up first.
    GameDataHandler::EnsureCreated()->InitGameData();
    // The kind normally stays set after an answer. Declining an update is the exception: it goes
    // back to NONE and the signal fires once. Accepting an exit must stay the last row, because
    // the quit request isn't cleared between rows and would fail any later one that expects no
    // quit.
    const struct {
        NativeDialogType kind;
        bool yes;
        bool quits;
        std::size_t copied;       // texts put on the clipboard
        bool rated;
        int cancels;              // the start-up told to go on
        NativeDialogType after;
    } cases[] = {
        {NativeDialogType::EXITPAGE, false, false, 0, false, 0, NativeDialogType::EXITPAGE},
        {NativeDialogType::SHAREPOPUP, false, false, 0, false, 0, NativeDialogType::SHAREPOPUP},
        {NativeDialogType::SHAREPOPUP, true, false, 1, false, 0, NativeDialogType::SHAREPOPUP},
        {NativeDialogType::RATEPOPUP, false, false, 0, false, 0, NativeDialogType::RATEPOPUP},
        {NativeDialogType::RATEPOPUP, true, false, 0, true, 0, NativeDialogType::RATEPOPUP},
        {NativeDialogType::UPDATEPOPUP, true, false, 0, false, 0, NativeDialogType::UPDATEPOPUP},
        {NativeDialogType::UPDATEPOPUP, false, false, 0, false, 1, NativeDialogType::NONE},
        {NativeDialogType::WATCHVIDEO, true, false, 0, false, 0, NativeDialogType::WATCHVIDEO},
        // Last: the game is left.
        {NativeDialogType::EXITPAGE, true, true, 0, false, 0, NativeDialogType::EXITPAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(tl::EnumToString(c.kind)) + (c.yes ? " yes" : " no"));
        // The clipboard record, the counter and the rated flag are cleared for each row, or a
        // share or rating from an earlier row would be counted again.
        tl::DesktopShell::Reset();
        cancelled = 0;
        GameDataHandler::Instance()->GameData->isRated = false;
        bridge->ShowAlertDialog("Question", "Yes", "No", c.kind);
        Answer(c.yes);
        EXPECT_EQ(tl::Engine::Get().quitRequested(), c.quits);
        EXPECT_EQ(tl::DesktopShell::CopiedTexts().size(), c.copied);
        // The text is looked at only if one was copied, since the list may be empty.
        if (c.copied) {
            EXPECT_EQ(tl::DesktopShell::CopiedTexts()[0], PluginManager::kShareMessage);
        }
        EXPECT_EQ(GameDataHandler::Instance()->GameData->isRated, c.rated);
        EXPECT_EQ(cancelled, c.cancels);
        EXPECT_EQ(bridge->nativeDialogType, c.after);
    }
}

TEST_F(NativeBridgeTest, BackFromTheStorePageWithTheUpdateAlertOpenLetsTheStartUpGoOnOnce) {
    bridge->ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel", NativeDialogType::UPDATEPOPUP);
    // Accepting sends no signal yet. The start-up is let go on only when the game comes back from
    // its pause.
    Answer(true);
    EXPECT_EQ(cancelled, 0);
    tl::Engine::Get().SendApplicationPause(true);
    tl::Engine::Get().SendApplicationPause(false);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::NONE);
    // The kind is NONE by now, so a second pause and return must not send the signal again.
    tl::Engine::Get().SendApplicationPause(true);
    tl::Engine::Get().SendApplicationPause(false);
    EXPECT_EQ(cancelled, 1);
}

// Pushes one action of each call kind and checks that the back key runs the top one with the right
// argument, without removing it.
TEST_F(NativeBridgeTest, TheBackKeyRunsTheTopBackActionAndLeavesItOnTheStack) {
    std::vector<std::string> ran;
    CallMethod plain;
    // No method type is set here, so this entry also covers the default kind.
    plain.fun = [&] { ran.push_back("plain"); };
    CallMethod withText;
    withText.MethodType = MethodType::PARAMETERIZED;
    withText.parameter = "Close";
    // The stored parameter is handed over when the key is pressed, which gives "text Close" in the
    // list.
    withText.function = [&](const std::string& p) { ran.push_back("text " + p); };
    CallMethod withObject;
    withObject.MethodType = MethodType::GAMEOBJECTPARAM;
    withObject.objectFunction = [&](tl::GameObject* sender) { ran.push_back("object " + sender->name); };

    stack->Push(plain);
    Back();
    stack->Push(withText);
    Back();
    // A second press with nothing pushed in between must run the same action again.
    Back();
    stack->Push(withObject);
    Back();
    // Two pops take off the object and text actions, so the last press finds the plain one again
    // and "plain" ends the list as it began it.
    stack->Pop();
    stack->Pop();
    Back();
    EXPECT_EQ(ran, (std::vector<std::string>{"plain", "text Close", "text Close", "object BTN_BACK", "plain"}));
    EXPECT_EQ(stack->pages.size(), 1u);
    EXPECT_FALSE(NativeCompanion::DialogOpen()) << "a screen's back action is all the back key does";
}

TEST_F(NativeBridgeTest, WithNothingOnTheStackTheBackKeyAsksWhetherToLeaveWhereNoScreenAnswersIt) {
    Back();
    ASSERT_TRUE(NativeCompanion::DialogOpen());
    EXPECT_EQ(NativeCompanion::Dialog().message, "Do you want to exit?");
    EXPECT_EQ(NativeCompanion::Dialog().title, "Trackline");
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::EXITPAGE);
    // Back again closes the question as its "no": the game goes on.
    Back();
    EXPECT_FALSE(NativeCompanion::DialogOpen());
    EXPECT_FALSE(tl::Engine::Get().quitRequested());
    // The question can be asked again after a "no"; this time it is answered with yes.
    Back();
    Answer(true);
    EXPECT_TRUE(tl::Engine::Get().quitRequested());

    // The menu answers the back key with its own question.
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
    Back();
    EXPECT_FALSE(NativeCompanion::DialogOpen());
}

// The steps run in order on one saved state, with a starting balance that makes each credit
// visible.
TEST_F(NativeBridgeTest, APromoCodeIsCheckedOnlineWithoutLetterCaseAndCreditedOnce) {
    GameDataHandler::EnsureCreated()->InitGameData();
    tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, 100);
    PluginManager::Instance()->ShowPromoPage("Enter PromoCode", "Apply", "Cancel");
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::PROMOPAGE);
    // This alert must have a text field, or there would be nowhere to type the code.
    ASSERT_TRUE(NativeCompanion::Dialog().field);
    NativeCompanion::TypeIntoDialog("RAILS");
    // Connectivity still answers false at this point, so the code isn't judged at all and only the
    // toast appears.
    Answer(true);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});

    Bridge::Connectivity = [] { return true; };
    // Going online alone shows nothing, and this call also leaves the record empty for the steps
    // below.
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
    // Without an offer any code is invalid, and "rail" fails because a partial match isn't enough.
    // "rAILS" matches "Rails" and adds 300 to 100, giving 400, with the toast shown twice. The
    // last step types the exact code and is still refused, so the balance stays at 400.
    const struct {
        std::optional<Bridge::PromoOffer> offer;
        std::string typed;
        std::vector<std::string> toasts;
        int coins;
    } steps[] = {
        {std::nullopt, "rails", {"Invalid PromoCode"}, 100},
        {Bridge::PromoOffer{"Rails", 300}, "rail", {"Invalid PromoCode"}, 100},
        {Bridge::PromoOffer{"Rails", 300}, "rAILS", {"Promo Code Applied Successfully..!", "Promo Code Applied Successfully..!"}, 400},
        {Bridge::PromoOffer{"Rails", 300}, "Rails", {"Promo Code is valid for one time..!"}, 400},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        // The hook keeps its own copy of the offer, so it doesn't depend on the row it came from.
        Bridge::Promo = [offer = s.offer] { return offer; };
        bridge->ShowAlertPromoCode(NativeDialogType::PROMOPAGE);
        EXPECT_EQ(NativeCompanion::Dialog().message, "Enter PromoCode");
        NativeCompanion::TypeIntoDialog(s.typed);
        Answer(true);
        EXPECT_EQ(Toasts(), s.toasts);
        EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::Coins), s.coins);
    }
    EXPECT_TRUE(GameDataHandler::Instance()->GameData->isPromoCodeApplied);
}

TEST_F(NativeBridgeTest, ADelayedToastWaitsForGameTimeAndIsDroppedWithTheFacade) {
    // Drops the calls recorded during set-up.
    NativeCompanion::TakeRecord();
    PluginManager* facade = PluginManager::Instance();
    facade->ShowDelayToast(2.0f, "500 Coins added successfully");
    // With the time scale at 0 frames go by without game time, so 180 frames, longer than the
    // delay, must not bring the toast up.
    tl::Time::SetTimeScale(0.0f);
    Frames(180);  // a paused game: no game time passes
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
    tl::Time::SetTimeScale(1.0f);
    // At sixty frames a second, 119 frames are about 1.98 s, just short of the 2 s delay. Two more
    // make about 2.02 s, so the exact boundary frame isn't tested.
    Frames(119);
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
    Frames(2);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"500 Coins added successfully"});

    facade->ShowDelayToast(1.0f, "never shown");
    // The pending toast belongs to the facade. The 90 frames below are 1.5 s, past its 1 s delay,
    // so it would have appeared by then.
    tl::Engine::Get().Destroy(facade);
    Frames(90);
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
}

TEST_F(NativeBridgeTest, WebPageAnswersAndSharesGoWhereTheyShould) {
    Bridge::Connectivity = [] { return true; };
    bridge->LoadWebView("https://example.com/exit.html");
    bridge->ShowWebView();
    EXPECT_TRUE(bridge->isWebViewShown);
    // Loading and then showing the page opens the address once, not twice.
    EXPECT_EQ(tl::UrlOpener::Opened(), std::vector<std::string>{"https://example.com/exit.html"});
    // The answer "no" only closes the page; any other answer used here is taken as a package name
    // and appended to the store address.
    bridge->WebViewCallback("no");
    EXPECT_FALSE(bridge->isWebViewShown);
    // A promoted game opens at its store page, never through a phone-only address.
    bridge->WebViewCallback("com.example.racer");
    EXPECT_EQ(tl::UrlOpener::Opened().back(), std::string(Bridge::kStorePage) + "com.example.racer");

    const std::pair<NativeShare, std::string> targets[] = {{NativeShare::FACEBOOK, "Facebook App Not Installed"},
                                                           {NativeShare::WHATSAPP, "WhatsApp  Not Installed"},
                                                           {NativeShare::TWITTER, "Twitter App Not Installed"},
                                                           {NativeShare::INSTAGRAM, "Instagram App Not Installed"}};
    // Clears earlier calls, so the first target sees its own toast alone.
    NativeCompanion::TakeRecord();
    for (const auto& [target, toast] : targets) {
        // The package comes from the bridge's own table, so this checks that the way back from
        // package to toast agrees with it.
        bridge->OnShareAppNotFound(Bridge::PackageOf(target));
        EXPECT_EQ(Toasts(), std::vector<std::string>{toast});
    }
    // An unknown package is ignored without a toast.
    bridge->OnShareAppNotFound("com.example.other");
    EXPECT_EQ(Toasts(), std::vector<std::string>{});
}

}  // namespace
