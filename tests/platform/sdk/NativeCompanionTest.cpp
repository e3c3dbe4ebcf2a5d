// The desktop companion that stands in for the native phone library: its toasts, dialogs,
// answers, web page and sharing, and the rules it keeps on what it opens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/UrlOpener.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/DesktopShell.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/sdk/NativeMessages.h"
#include "platform/sdk/ToastQueue.h"
#include "support/EngineFixture.h"

namespace {

using tl::NativeCompanion;
using tl::ToastQueue;

TEST(ToastQueue, ShowsOneAtATimeEachForItsTimeAndTheNextAtOnceAfter) {
    const std::string shortText = "Double Reward added";
    const std::string longText = "Congratulations! train unlocked. Play with more trains..!";
    ASSERT_EQ(ToastQueue::SecondsFor(shortText), ToastQueue::kShortSeconds);
    ASSERT_EQ(ToastQueue::SecondsFor(longText), ToastQueue::kLongSeconds);
    ASSERT_EQ(ToastQueue::SecondsFor(std::string(ToastQueue::kShortTextLimit, 'x')), ToastQueue::kShortSeconds);

    ToastQueue q;
    q.Push("");  // nothing to read: not shown
    EXPECT_FALSE(q.shown());
    q.Push(shortText);
    q.Push(longText);
    q.Push(shortText);
    // After each step: what shows (empty: nothing), and how many wait.
    const struct {
        float step;
        std::string shown;
        std::size_t waiting;
    } steps[] = {
        {0.0f, shortText, 2},  {1.99f, shortText, 2}, {0.02f, longText, 1},
        {3.4f, longText, 1},   {0.2f, shortText, 0},  {5.0f, "", 0},
    };
    // The rows build on each other. After 1.99 s the first toast still shows; 0.02 s more makes
    // 2.01 s and the long one takes over. It lasts through a further 3.4 s and gives way within
    // the next 0.2 s, and 5 s then run out the last toast and leave nothing.
    for (const auto& s : steps) {
        q.Advance(s.step);
        EXPECT_EQ(q.shown().value_or(""), s.shown) << "after " << s.step;
        EXPECT_EQ(q.waiting(), s.waiting) << "after " << s.step;
    }
    // One long step passes over toasts whose time it covers, leftovers count on the next.
    q.Push(shortText);
    q.Push(longText);
    q.Push(shortText);
    // The queue is empty before the three pushes, so this step uses up the first two toasts and
    // spends its last 0.5 s on the third, a short one.
    q.Advance(ToastQueue::kShortSeconds + ToastQueue::kLongSeconds + 0.5f);
    EXPECT_EQ(q.shown().value_or(""), shortText);
    EXPECT_NEAR(q.remaining(), ToastQueue::kShortSeconds - 0.5f, 1e-4f);
}

// A component that keeps the answers addressed to its object.
class Answers : public tl::Component, public tl::NativeMessageReceiver {
public:
    std::vector<std::pair<std::string, std::string>> got;
    void OnNativeMessage(const std::string& method, const std::string& argument) override { got.emplace_back(method, argument); }
};

class NativeCompanionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The companion, the desktop shell and the opener are used without an instance, so their
        // state outlasts a test and has to be cleared here.
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        tl::UrlOpener::SetRecording(true);
        tl::UrlOpener::ClearRecord();
        answers = tl::GameObject::Create("PluginManager")->AddComponent<Answers>();
        // Names the object that later answers go to; it must match the object created above, or
        // the answers find no receiver.
        ASSERT_TRUE(NativeCompanion::Call("Initilize", {std::string("PluginManager")}));
    }
    void TearDown() override {
        NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        EngineTest::TearDown();
    }
    static bool Alert(const std::string& message, const std::string& yes, const std::string& no, bool field) {
        // Arguments go by position and type: title, message, yes label, no label, and whether
        // there is a text field.
        return NativeCompanion::Call("showAlertDialog", {std::string("Trackline"), message, yes, no, field});
    }
    static bool Visible(const char* name) {
        tl::GameObject* g = tl::GameObject::Find(name);
        // Find sees active objects only, so a hidden element gives null and counts as not visible.
        return g && g->activeInHierarchy();
    }
    Answers* answers = nullptr;
};

// Pressing a button closes the dialog at once, but the answer reaches the receiver in the next
// frame. Yes on a plain alert gives AlertCallback with yes; with a field it gives PromoCallback
// with the typed text instead. No gives AlertCallback with no on both kinds, and the typed text is
// dropped.
TEST_F(NativeCompanionTest, AnAlertIsDrawnAndItsButtonsAnswerOnTheGameThreadNextFrame) {
    using Got = std::vector<std::pair<std::string, std::string>>;
    // Which button, on which kind of alert, gives which answer.
    const struct {
        bool field;
        std::string type;
        bool yes;
        Got answer;
    } cases[] = {
        {false, "", true, {{"AlertCallback", "yes"}}},
        {false, "", false, {{"AlertCallback", "no"}}},
        {true, "Rail2024", true, {{"PromoCallback", "Rail2024"}}},
        {true, "Rail", false, {{"AlertCallback", "no"}}},
    };
    for (const auto& c : cases) {
        answers->got.clear();
        ASSERT_TRUE(Alert("Enter PromoCode", "Apply", "Cancel", c.field));
        EXPECT_TRUE(Visible(NativeCompanion::kDialogName));
        EXPECT_EQ(Visible(NativeCompanion::kDialogFieldName), c.field);
        EXPECT_EQ(NativeCompanion::Dialog().yes, "Apply");
        NativeCompanion::TypeIntoDialog(c.type);
        EXPECT_EQ(NativeCompanion::Dialog().typed, c.field ? c.type : "") << "only a field takes typing";
        NativeCompanion::PressDialogButton(c.yes);
        EXPECT_FALSE(NativeCompanion::DialogOpen());
        EXPECT_TRUE(answers->got.empty()) << "answers wait for the next frame";
        Frames(1);
        EXPECT_EQ(answers->got, c.answer);
        EXPECT_FALSE(Visible(NativeCompanion::kDialogName));
    }
    // A press with no dialog open answers nothing.
    NativeCompanion::PressDialogButton(true);
    Frames(1);
    // The one answer is left from the last case, so the press added nothing.
    EXPECT_EQ(answers->got.size(), 1u);
}

TEST_F(NativeCompanionTest, ToastsLoadingAndSharingShowAndGoInRealTime) {
    ASSERT_TRUE(NativeCompanion::Call("showMessage", {std::string("No enough cash")}));
    ASSERT_TRUE(NativeCompanion::Call("showMessage", {std::string("Opponent crashed!")}));
    EXPECT_TRUE(Visible(NativeCompanion::kToastName));
    // Toasts go by real time: a paused game sees them go too.
    tl::Time::SetTimeScale(0.0f);
    Frames(60);  // one second
    EXPECT_EQ(NativeCompanion::Toasts().shown().value_or(""), "No enough cash");
    // By now 126 frames, or 2.1 s, have passed, just beyond the two seconds or so of a short
    // toast, so the second one shows. Another 121 frames make 247, about 4.12 s, past the end of
    // both.
    Frames(66);
    EXPECT_EQ(NativeCompanion::Toasts().shown().value_or(""), "Opponent crashed!");
    Frames(121);
    EXPECT_FALSE(Visible(NativeCompanion::kToastName));

    ASSERT_TRUE(NativeCompanion::Call("showLoading", {std::string("Loading"), std::string("Wait")}));
    EXPECT_TRUE(Visible(NativeCompanion::kLoadingName));
    ASSERT_TRUE(NativeCompanion::Call("dismissLoading"));
    EXPECT_FALSE(Visible(NativeCompanion::kLoadingName));

    // Of these two arguments only the text is copied. Both share calls copy their text, kept in
    // call order, and the copied-text toast shows afterwards.
    ASSERT_TRUE(NativeCompanion::Call("nativeShare", {std::string("com.whatsapp"), std::string("Play! https://x.example")}));
    ASSERT_TRUE(NativeCompanion::Call("nativeIntentShare", {std::string("Join me")}));
    EXPECT_EQ(tl::DesktopShell::CopiedTexts(), (std::vector<std::string>{"Play! https://x.example", "Join me"}));
    EXPECT_EQ(NativeCompanion::Toasts().shown().value_or(""), NativeCompanion::kCopiedText);
}

TEST_F(NativeCompanionTest, TheWebPageOpensInTheBrowserOnlyWhenItIsHttps) {
    // Nothing preloaded: nothing opens.
    EXPECT_FALSE(NativeCompanion::Call("showWebView"));
    // Only https addresses with a plain host are kept. A port, path, query and fragment are fine,
    // while a blank in the host, a missing host or an @ is refused: in the row with @, the text
    // before it is user information and the real host is elsewhere.example.
    const std::pair<const char*, bool> pages[] = {
        {"https://example.com/exit.html", true},
        {"https://example.com:8443/a?b=c#d", true},
        {"http://example.com/exit.html", false},
        {"market://details?id=com.whatsapp", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://trackline.example@elsewhere.example/", false},
        {"https://exa mple.com", false},
        {"", false},
    };
    for (const auto& [page, opens] : pages) {
        tl::UrlOpener::ClearRecord();
        // With two arguments the call preloads, and it returns true even for a refused page; the
        // refusal shows in PreloadedPage being empty. Without arguments it opens what was
        // preloaded, and returns false when there is nothing.
        ASSERT_TRUE(NativeCompanion::Call("showWebView", {std::string(page), std::string("PluginManager")}));
        EXPECT_EQ(NativeCompanion::PreloadedPage(), opens ? page : "") << page;
        EXPECT_EQ(NativeCompanion::Call("showWebView"), opens) << page;
        EXPECT_EQ(tl::UrlOpener::Opened(), opens ? std::vector<std::string>{page} : std::vector<std::string>{}) << page;
    }
    // A refused page drops the one preloaded before it.
    ASSERT_TRUE(NativeCompanion::Call("showWebView", {std::string("https://example.com/a"), std::string("PluginManager")}));
    ASSERT_TRUE(NativeCompanion::Call("showWebView", {std::string("http://example.com/b"), std::string("PluginManager")}));
    EXPECT_FALSE(NativeCompanion::Call("showWebView"));
}

TEST_F(NativeCompanionTest, CallsAreRecordedAndUnknownOrMisshapenOnesRefused) {
    // Drops the call that SetUp made, so the five calls below are all the record holds. Refused
    // calls are recorded too, which puts SetNotification at index 4.
    NativeCompanion::TakeRecord();
    EXPECT_FALSE(NativeCompanion::Call("isAppInstalled", {std::string("com.facebook.katana")})) << "a desktop has no phone apps";
    EXPECT_FALSE(NativeCompanion::Call("vibrate"));
    // The method exists, but it takes text and gets a number here, so it is refused like an
    // unknown one.
    EXPECT_FALSE(NativeCompanion::Call("showMessage", {std::int64_t{3}}));
    EXPECT_FALSE(NativeCompanion::Call("showAlertDialog", {std::string("only a title")}));
    EXPECT_TRUE(NativeCompanion::Call("SetNotification", {std::int64_t{7}, std::int64_t{86'400'000}, std::string("Trackline"),
                                                          std::string("Come back"), std::string("a"), std::string("b"),
                                                          std::string("c"), std::string("channel_id")}));
    EXPECT_TRUE(Logged("Native companion: no method vibrate()"));
    const auto record = NativeCompanion::TakeRecord();
    ASSERT_EQ(record.size(), 5u);
    EXPECT_EQ(record[4].method, "SetNotification");
    EXPECT_EQ(record[4].args[1], "86400000");
    EXPECT_TRUE(NativeCompanion::TakeRecord().empty());
}

TEST_F(NativeCompanionTest, AnswersToAnObjectThatIsNotThereAreLoggedAndDropped) {
    // The dialog still opens and takes the press with the receiver switched off. The answer then
    // counts as having no receiver: it is logged with its method, argument and object name, and
    // got stays empty.
    answers->gameObject()->SetActive(false);
    ASSERT_TRUE(Alert("Do you want to exit?", "Yes", "No", false));
    NativeCompanion::PressDialogButton(true);
    Frames(1);
    EXPECT_TRUE(answers->got.empty());
    EXPECT_TRUE(Logged("Native answer AlertCallback(yes) for \"PluginManager\": no receiver"));
}

}  // namespace
