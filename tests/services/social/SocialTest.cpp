// Sign-in, the profile and the friends screen against the desktop social network: the events
// each sign-in raises, every toast, the friends' requests sorted and answered, and a damaged
// friends file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PreferenceKeys.h"
#include "localization/LanguageHandler.h"
#include "menus/SocialPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/sdk/DesktopSocialProvider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/menus/MenuWidgets.h"
#include "scenes/menus/SocialPages.h"
#include "services/PluginManager.h"
#include "services/social/FacebookHandler_Velmora.h"
#include "services/social/FacebookRequestFriendsHandler.h"
#include "services/social/LoginHandler.h"
#include "services/social/LoginSceneCalls.h"
#include "services/social/UserItem.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using tl::NativeCompanion;

// Two friends: Ana asked for a gift and sent one; Ben sent one and a request of no kind.
constexpr const char* kFriends = R"({
  "friends": [{"id": "101", "name": "Ana Lima"}, {"id": "202", "name": "Ben Okafor"}],
  "apprequests": [
    {"id": "r1", "data": "ask", "from": {"id": "101", "name": "Ana Lima"}},
    {"id": "r2", "data": "give", "from": {"id": "101", "name": "Ana Lima"}},
    {"id": "r3", "data": "give", "from": {"id": "202", "name": "Ben Okafor"}},
    {"id": "r4", "from": {"id": "202", "name": "Ben Okafor"}}
  ]})";

// Each test gets its own store and desktop network in a temporary folder. The sign-in events land
// in `heard` in the order they are raised, so a test compares the whole sequence, order included,
// and clears the list before a second sign-in.
class SocialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        NativeCompanion::Reset();
        auto desktop = std::make_unique<tl::DesktopSocialProvider>(folder.path(), "Ana Lima");
        // The plain pointer is taken before the move, which leaves `desktop` empty. SocialProvider
        // owns the network from then on, and tests use `network` only to set its switches and read
        // what was sent.
        network = desktop.get();
        tl::SocialProvider::SetCurrent(std::move(desktop));
        PluginManager::EnsureCreated();
        Frames(1);  // the bridge's first tick makes the native object
        // Discards the native calls made during start-up, so the first Toasts() of a test returns
        // only what the test itself caused.
        NativeCompanion::TakeRecord();
        login = LoginHandler::Instance();
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs with a null
        // `login`.
        ASSERT_NE(login, nullptr);
        LoginHandler::Authenticated.Connect(login, [this] { heard.push_back("Authenticated"); });
        LoginHandler::AuthenticateFailed.Connect(login, [this] { heard.push_back("AuthenticateFailed"); });
        LoginHandler::Share.Connect(login, [this] { heard.push_back("Share"); });
        LoginHandler::LoadName.Connect(login, [this](const std::string& name) { heard.push_back("LoadName " + name); });
        // Only the initials are noted. A picture without initials gives "LoadPicture " with the
        // space at the end, which is what a guest sign-in is expected to produce.
        LoginHandler::LoadPicture.Connect(login, [this](const tl::ProfilePicture& p) { heard.push_back("LoadPicture " + p.initials); });
    }
    void TearDown() override {
        // The world is reset while the network and the store are still there for objects that go
        // with it. `network` must not be used once SetCurrent(nullptr) has run.
        EngineTest::TearDown();
        tl::SocialProvider::SetCurrent(nullptr);
        NativeCompanion::Reset();
        tl::PlayerPrefs::Close();
    }
    // Steps one frame, then takes the record, so each call returns only the toasts since the last
    // one. Native calls of other kinds in that record are dropped as well.
    std::vector<std::string> Toasts() {
        Frames(1);
        std::vector<std::string> out;
        for (const tl::NativeCall& c : NativeCompanion::TakeRecord())
            if (c.method == "showMessage") out.push_back(c.args.at(0));
        return out;
    }
    std::string FriendsFile() {
        // A file that cannot be opened reads as empty text, so a check that some id is absent also
        // holds when there is no file.
        std::ifstream in(folder / tl::DesktopSocialProvider::kFriendsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The friends panel as the settings page holds it, opened.
    SocialPanel* OpenPanel() {
        tl::GameObject* canvas = tl::menu::NewCanvas("SettingsCanvas", 0);
        SocialPanel* panel = tl::BuildSocialPanel(canvas);
        panel->Open();
        Frames(1);
        return panel;
    }
    // A reference that holds no object counts as not enabled. Only the interactable flag is read,
    // so a hidden button can still count as enabled.
    static bool Enabled(const tl::Ref<tl::GameObject>& button) {
        return button.get() && button->GetComponent<tl::Button>()->interactable;
    }

    test_support::TempFolder folder{"trackline-social"};
    tl::DesktopSocialProvider* network = nullptr;
    LoginHandler* login = nullptr;
    std::vector<std::string> heard;
};

TEST_F(SocialTest, AGuestSignInPassesOnTheStoredNameOrGuest) {
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {{nullptr, "Guest"}, {"Rita", "Rita"}};
    // The order of the cases matters: both share one store, so the case without a stored name has
    // to run before "Rita" is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        if (c.stored) tl::PlayerPrefs::SetString(PreferenceKeys::PlayerName, c.stored);
        login->Login(LoginType::GUEST);
        // A guest's name comes before the picture, the reverse of a social sign-in, and no Share
        // follows. A guest is not remembered either, so the LoginType key stays absent.
        EXPECT_EQ(heard, (std::vector<std::string>{"Authenticated", std::string("LoadName ") + c.name, "LoadPicture "}));
        EXPECT_FALSE(tl::PlayerPrefs::HasKey(PreferenceKeys::LoginType));
    }
}

TEST_F(SocialTest, ASocialSignInBringsTheNameAndPictureAndIsRemembered) {
    login->Login(LoginType::FACEBOOK);
    EXPECT_EQ(heard, (std::vector<std::string>{"Authenticated", "LoadPicture AL", "LoadName Ana Lima", "Share"}));
    // 1 is the stored value for a Facebook sign-in. Tests below write the same value by hand to
    // open the panel as a returning player.
    EXPECT_EQ(tl::PlayerPrefs::GetInt(PreferenceKeys::LoginType), 1);
    EXPECT_EQ(FacebookHandler_Velmora::Instance()->userName, "Ana Lima");
    EXPECT_TRUE(network->SignedIn());

    // Stored here so that the sign-out surely has a player name to remove.
    tl::PlayerPrefs::SetString(PreferenceKeys::PlayerName, "Ana");
    login->SignOut();
    EXPECT_FALSE(network->SignedIn());
    EXPECT_FALSE(tl::PlayerPrefs::HasKey(PreferenceKeys::LoginType));
    EXPECT_FALSE(tl::PlayerPrefs::HasKey(PreferenceKeys::PlayerName));

    heard.clear();
    // The sign-out has already removed the LoginType key, so its absence after this attempt shows
    // that a refused sign-in does not write it.
    network->refuseSignIn = true;
    login->Login(LoginType::FACEBOOK);
    EXPECT_EQ(heard, std::vector<std::string>{"AuthenticateFailed"});
    EXPECT_FALSE(tl::PlayerPrefs::HasKey(PreferenceKeys::LoginType));
}

TEST_F(SocialTest, EveryToastOfTheSignInAndTheFriendsScreenComesInThePlayersLanguage) {
    SocialPanel* panel = OpenPanel();
    auto* calls = panel->GetComponent<LoginSceneCalls>();
    auto* friends = panel->GetComponent<FacebookRequestFriendsHandler>();
    LanguageHandler::SetCurrentLanguageIndex(1);  // Spanish
    // The text is looked up when the lambda is called, after the switch to Spanish, so each
    // expected toast is in the language the player sees.
    const auto text = [](const char* key) { return LanguageHandler::GetCurrentLanguageText(key); };

    // With neither box ticked only the privacy policy is asked for. The user agreement gets its
    // turn once the first is ticked, so one press never shows two toasts here.
    calls->Guest();
    EXPECT_EQ(Toasts(), std::vector<std::string>{text("Please Agree Privacy Policy")});
    calls->privacyPolicy->SetIsOn(true);
    calls->Facebook();
    EXPECT_EQ(Toasts(), std::vector<std::string>{text("Please Agree User Agreement")});
    EXPECT_TRUE(heard.empty()) << "no sign-in without both agreements";
    calls->userAgreement->SetIsOn(true);
    network->refuseSignIn = true;
    calls->Facebook();
    EXPECT_EQ(Toasts(), std::vector<std::string>{text("Authentication Failed")});

    // refuseSignIn is still set, yet the one toast is about the network. LoginHandler and
    // FacebookHandler_Velmora each have a message of their own for this, so both ways in are
    // tried.
    network->reachable = false;
    login->Login(LoginType::FACEBOOK);
    EXPECT_EQ(Toasts(), std::vector<std::string>{text("Network Not Available")});
    FacebookHandler_Velmora::Instance()->Login();
    EXPECT_EQ(Toasts(), std::vector<std::string>{text("Internet Not Available")});

    friends->AskSelected();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Elige al menos un amigo"});
    // An entry in `sent` is the kind, a colon and the ids joined by commas. With nobody chosen the
    // request still goes out, with an empty list of ids.
    EXPECT_EQ(network->sent, std::vector<std::string>{"ask:"}) << "the player picks in the network's own dialog";
}

TEST_F(SocialTest, TheFriendsScreenSortsTheRequestsAndAnswersThem) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the panel reads it. Opening for output also replaces what was there.
    std::ofstream(folder / tl::DesktopSocialProvider::kFriendsFile) << kFriends;
    // The remembered sign-in and the network's own state are both set before the panel opens, so
    // it shows the friends group and no login button.
    tl::PlayerPrefs::SetInt(PreferenceKeys::LoginType, 1);
    network->SignIn({}, {});
    SocialPanel* panel = OpenPanel();
    auto* friends = panel->GetComponent<FacebookRequestFriendsHandler>();
    // Rows follow the order of the friends in the file: rows[0] is Ana (101) and rows[1] is Ben
    // (202).
    std::vector<UserItem*> rows = UserItem::RowsUnder(panel->gameObject());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(panel->friendsGroup->activeSelf());
    EXPECT_FALSE(friends->m_FacebookLoginButton->activeSelf());
    EXPECT_EQ(rows[0]->Name->text, "Ana Lima");
    EXPECT_EQ(rows[0]->PlayerProfilePic->text, "AL");
    EXPECT_EQ(panel->playerName->text, "Ana Lima");
    // Ana asked and gave: both buttons; Ben only gave.
    EXPECT_TRUE(Enabled(rows[0]->SendButton));
    EXPECT_TRUE(Enabled(rows[0]->ReceiveButton));
    EXPECT_FALSE(Enabled(rows[1]->SendButton));
    EXPECT_TRUE(Enabled(rows[1]->ReceiveButton));
    EXPECT_TRUE(friends->SelectAll->interactable);
    EXPECT_EQ(FriendsFile().find("\"r4\""), std::string::npos) << "a request of no kind is deleted";

    rows[0]->Send();
    EXPECT_EQ(network->sent, std::vector<std::string>{"give:101"});
    EXPECT_FALSE(Enabled(rows[0]->SendButton));
    rows[1]->Receive();
    EXPECT_FALSE(Enabled(rows[1]->ReceiveButton));
    // Of the four requests, r4 went when the panel opened, r1 when Ana was sent her gift and r3
    // when Ben's was received. Only r2, Ana's gift not yet taken, is left.
    const Json left = Json::parse(FriendsFile());
    ASSERT_EQ(left["apprequests"].size(), 1u);
    EXPECT_EQ(left["apprequests"][0]["id"], "r2");

    friends->SelectAll->SetIsOn(true);
    friends->AskSelected();
    EXPECT_EQ(network->sent.back(), "ask:101,202");
    friends->SendGameRequestToFriends();
    // This request carries neither a kind nor ids, so only the colon remains.
    EXPECT_EQ(network->sent.back(), ":");

    // The next visit reads the requests again; a gift cancelled in the network's dialog is not
    // sent, and the button and Ana's request stay.
    panel->Close();
    std::ofstream(folder / tl::DesktopSocialProvider::kFriendsFile) << kFriends;
    panel->Open();
    Frames(1);
    // The rows are fetched again because reopening can replace them, and pointers from the first
    // visit must not be used.
    rows = UserItem::RowsUnder(panel->gameObject());
    ASSERT_EQ(rows.size(), 2u);
    network->cancelDialogs = true;
    // `sent` still holds the requests of the first visit, so a cancelled gift shows as an
    // unchanged size.
    const std::size_t sent = network->sent.size();
    rows[0]->Send();
    EXPECT_EQ(network->sent.size(), sent);
    EXPECT_TRUE(Enabled(rows[0]->SendButton));
    EXPECT_NE(FriendsFile().find("\"r1\""), std::string::npos);
    EXPECT_EQ(FriendsFile().find("\"r4\""), std::string::npos);
}

TEST_F(SocialTest, EveryFriendCanBeReachedAPageAtATime) {
    // Ten friends: three pages of four rows; select-all and the requests reach them all.
    Json file = {{"friends", Json::array()}, {"apprequests", Json::array()}};
    // The ids run from 101 to 110. At four rows a page, ten friends fill two pages and leave two
    // rows on the third.
    for (int i = 1; i <= 10; ++i) file["friends"].push_back({{"id", std::to_string(100 + i)}, {"name", "Friend " + std::to_string(i)}});
    std::ofstream(folder / tl::DesktopSocialProvider::kFriendsFile) << file.dump();
    tl::PlayerPrefs::SetInt(PreferenceKeys::LoginType, 1);
    network->SignIn({}, {});
    SocialPanel* panel = OpenPanel();
    const auto shown = [panel] {
        std::vector<std::string> names;
        // RowsUnder also returns the rows of hidden pages, so the filter on activeInHierarchy is
        // what reduces the list to the page on screen.
        for (UserItem* row : UserItem::RowsUnder(panel->friendsList.get()))
            if (row->gameObject()->activeInHierarchy()) names.push_back(row->Name->text);
        return names;
    };
    const auto page = [this, panel](const char* button) {
        panel->OnClick(button);
        Frames(1);
        return panel->friendsPageLabel->text;
    };
    EXPECT_EQ(UserItem::RowsUnder(panel->friendsList.get()).size(), 10u);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend 1", "Friend 2", "Friend 3", "Friend 4"}));
    EXPECT_EQ(panel->friendsPageLabel->text, "1 / 3");
    EXPECT_FALSE(panel->previousFriends->GetComponent<tl::Button>()->interactable);
    EXPECT_EQ(page("BTN_FRIENDS_NEXT"), "2 / 3");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend 5", "Friend 6", "Friend 7", "Friend 8"}));
    EXPECT_EQ(page("BTN_FRIENDS_NEXT"), "3 / 3");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend 9", "Friend 10"}));
    EXPECT_FALSE(panel->nextFriends->GetComponent<tl::Button>()->interactable);
    // OnClick is called directly, so the disabled button does not stop it. The panel itself has to
    // stay on the last page, and on the first one further down.
    EXPECT_EQ(page("BTN_FRIENDS_NEXT"), "3 / 3") << "no page past the last";
    // The rows of a page sit where the first page's do.
    EXPECT_EQ(tl::RectTransform::Of(UserItem::RowsUnder(panel->friendsList.get())[8]->gameObject())->anchoredPosition(),
              tl::RectTransform::Of(UserItem::RowsUnder(panel->friendsList.get())[0]->gameObject())->anchoredPosition());
    // The wheel turns back.
    tl::Input::InjectMouseScroll({0.0f, 1.0f});
    // The scroll takes effect in the next frame. A positive y moves to an earlier page, here from
    // 3 to 2.
    Frames(1);
    EXPECT_EQ(panel->friendsPageLabel->text, "2 / 3");
    EXPECT_EQ(page("BTN_FRIENDS_PREVIOUS"), "1 / 3");
    EXPECT_EQ(page("BTN_FRIENDS_PREVIOUS"), "1 / 3");

    auto* friends = panel->GetComponent<FacebookRequestFriendsHandler>();
    friends->SelectAll->SetIsOn(true);
    friends->AskSelected();
    EXPECT_EQ(network->sent.back(), "ask:101,102,103,104,105,106,107,108,109,110") << "hidden rows are chosen too";

    // A shorter list on the next visit: one page, no way through pages, no old row left.
    panel->Close();
    // Json::array keeps the outer braces a list of friends, while each inner pair of key and value
    // pairs becomes an object.
    file["friends"] = Json::array({{{"id", "101"}, {"name", "Friend 1"}}, {{"id", "102"}, {"name", "Friend 2"}}});
    std::ofstream(folder / tl::DesktopSocialProvider::kFriendsFile) << file.dump();
    panel->Open();
    Frames(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend 1", "Friend 2"}));
    EXPECT_EQ(UserItem::RowsUnder(panel->friendsList.get()).size(), 2u);
    // With a single page the controls are hidden altogether, unlike at the ends of a longer list,
    // where a button stays visible but disabled.
    EXPECT_FALSE(panel->nextFriends->activeSelf());
    EXPECT_FALSE(panel->friendsPageLabel->gameObject()->activeSelf());
}

TEST_F(SocialTest, ADamagedFriendsFileShowsNoFriendsAndIsKept) {
    // The text breaks off inside a name, so it does not parse as JSON at all and even the friend's
    // complete id is not used.
    const std::string damaged = R"({"friends": [{"id": "101", "name": "Ana)";
    std::ofstream(folder / tl::DesktopSocialProvider::kFriendsFile) << damaged;
    tl::PlayerPrefs::SetInt(PreferenceKeys::LoginType, 1);
    network->SignIn({}, {});
    SocialPanel* panel = OpenPanel();
    EXPECT_TRUE(Logged("friends.json is damaged; no friends are shown"));
    EXPECT_TRUE(UserItem::RowsUnder(panel->gameObject()).empty());
    EXPECT_FALSE(panel->GetComponent<FacebookRequestFriendsHandler>()->SelectAll->interactable);
    EXPECT_EQ(panel->playerName->text, "Ana Lima") << "the profile is still there";
    // Compared in full: loading may delete requests from a good file, but a damaged one must keep
    // its exact text.
    EXPECT_EQ(FriendsFile(), damaged);
}

TEST_F(SocialTest, APictureIsTheInitialsOnAColourOfTheirOwn) {
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {{"Ana Lima", "AL"}, {"bob", "B"}, {"jean-luc picard", "JL"}, {"", "?"}, {"  ", "?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tl::ProfilePicture p = tl::DesktopSocialProvider::PictureFor(c.name);
        EXPECT_EQ(p.initials, c.initials);
        // The colour is derived from the name, so asking twice must give equal channels. Each
        // channel stays between 0.3 and 0.78.
        const tl::ProfilePicture again = tl::DesktopSocialProvider::PictureFor(c.name);
        EXPECT_EQ(std::tie(p.r, p.g, p.b), std::tie(again.r, again.g, again.b));
        for (float channel : {p.r, p.g, p.b}) {
            EXPECT_GE(channel, 0.3f);
            EXPECT_LE(channel, 0.78f);
        }
    }
    const tl::ProfilePicture a = tl::DesktopSocialProvider::PictureFor("Ana Lima");
    const tl::ProfilePicture b = tl::DesktopSocialProvider::PictureFor("Ben Okafor");
    // Checks that these two names differ in colour, not that every pair of names does.
    EXPECT_NE(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b));
}

}  // namespace
