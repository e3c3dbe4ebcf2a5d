// The store, free-coins and settings pages of the menu scene as the game builds them, their
// buttons pressed as a click reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "core/SoundSetting.h"
#include "level/SoundController.h"
#include "localization/LanguageHandler.h"
#include "menus/LanguageSelection.h"
#include "menus/FreeCoinsPage.h"
#include "menus/SettingPageHandler.h"
#include "menus/UIHandler.h"
#include "platform/UrlOpener.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using tl::PlayerPrefs;

// Runs the store, free-coins and settings pages on a preference store in a folder of the test's
// own, which lets Restart bring the game back on the same data. The opened-page record and the
// listener volume belong to the process and not to a scene, so both are reset before and after
// each test.
class StorePagesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        savedMenuIndex = GlobalVariables::iMenuEnableIndex;
        tl::SceneManager::ResetState();
        RegisterTrainTemplates();
        tl::RegisterMenuScenes();
        tl::UrlOpener::ClearRecord();
        tl::AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        tl::SceneManager::ResetState();
        GlobalVariables::iMenuEnableIndex = savedMenuIndex;
        tl::UrlOpener::ClearRecord();
        tl::AudioListener::SetVolume(1.0f);
        EngineTest::TearDown();
        PlayerPrefs::Close();
    }
    // The menu scene opened on `page`, with the run's progress object.
    void OpenMenu(int page) {
        // Both objects are made before the scene loads, so the pages find them as they start.
        // After an engine reset this is also where they come back.
        GameManager::EnsureCreated();
        LanguageHandler::EnsureCreated();
        GlobalVariables::iMenuEnableIndex = page;
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("GameUI"));
        Frames(1);
    }
    // A new run on the same stored data, as after the game was killed.
    void Restart(int page) {
        // Everything held in memory goes first, then the store is closed and opened again from the
        // same folder, so only what was really saved returns. Pointers to pages taken before this
        // call are no longer valid.
        tl::Engine::Get().Reset();
        PlayerPrefs::Close();
        PlayerPrefs::Open(folder.path() / "prefs.sqlite3");
        // Back to full volume by hand, so that silence after a restart can only come from the
        // saved choice and not from the run before.
        tl::AudioListener::SetVolume(1.0f);
        OpenMenu(page);
    }
    // Returns the first active button of that name, or null when none is on show. Press checks for
    // null; tests that call this directly rely on the button being there.
    static tl::Button* Find(const std::string& name) {
        for (tl::Button* b : tl::Engine::Get().FindObjectsOfType<tl::Button>())
            if (b->gameObject()->name == name && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
    // Presses a shown button `times` times in one frame, then lets the click delay pass.
    void Press(const std::string& name, int times = 1) {
        tl::Button* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        // No frame runs between the clicks, so the later ones arrive before the first one's delay
        // has passed.
        for (int i = 0; i < times; ++i) button->Click();
        Frames(40);
    }
    // The text of the shown label `name` under the page object `page`.
    static std::string Shown(const std::string& page, const std::string& name) {
        tl::GameObject* root = tl::GameObject::Find(page);
        // A missing page or label comes back as a marker text, so the failed comparison itself
        // says which one was not found.
        if (!root) return "<no page " + page + ">";
        for (tl::Text* t : root->GetComponentsInChildren<tl::Text>())
            if (t->gameObject()->name == name && t->gameObject()->activeInHierarchy()) return t->text;
        return "<no label " + name + ">";
    }
    // The default of -1 tells a balance that was never stored from one of zero.
    static int Coins() { return PlayerPrefs::GetInt(PreferenceKeys::Coins, -1); }
    static int Page() { return UIHandler::Instance()->currentPage; }

    test_support::TempFolder folder{"trackline-store-pages"};
    int savedMenuIndex = 0;
};

TEST_F(StorePagesTest, TheStoresBackButtonReturnsToThePageThePlayerCameFrom) {
    struct Case {
        int opened;
        std::vector<std::string> way;
        const char* leave;
        int after;
    };
    // The second and fourth cases reach the store the same way and differ only in the button: back
    // returns to mode selection, home goes to the main page. The third opens the store directly,
    // so there is no earlier page and back leads to the main page.
    const Case cases[] = {
        {UIHandler::kMainPage, {"BTN_STORE"}, "BTN_BACK", UIHandler::kMainPage},
        {UIHandler::kMainPage, {"BTN_PLAY", "TEX_COINS_PLUS"}, "BTN_BACK", UIHandler::kModeSelectionPage},
        {UIHandler::kStorePage, {}, "BTN_BACK", UIHandler::kMainPage},
        {UIHandler::kMainPage, {"BTN_PLAY", "TEX_COINS_PLUS"}, "BTN_HOME", UIHandler::kMainPage},
        {UIHandler::kSettingsPage, {"TEX_COINS_PLUS"}, "BTN_BACK", UIHandler::kSettingsPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("opened on ") + std::to_string(c.opened) + ", left by " + c.leave);
        // Drops the last case's menu, so its trail of visited pages can't decide where back leads
        // in this one.
        tl::Engine::Get().Reset();
        OpenMenu(c.opened);
        for (const std::string& b : c.way) Press(b);
        ASSERT_EQ(Page(), UIHandler::kStorePage);
        Press(c.leave);
        EXPECT_EQ(Page(), c.after);
    }
}

TEST_F(StorePagesTest, EachFreeCoinsActionPaysOnceAndOpensItsPageOnceWhateverThePlayerDoes) {
    OpenMenu(UIHandler::kStorePage);
    Press("BTN_FREE_COINS");
    ASSERT_EQ(Page(), UIHandler::kFreeCoinsPage);
    // The test writes no balance itself, so 2500 is what the game gives a player with an empty
    // store. Every sum below counts from it.
    ASSERT_EQ(Coins(), 2500);
    FreeCoinsPage* page = FreeCoinsPage::Instance();
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<std::string, std::string>> actions{{"FB_Btn", PreferenceKeys::FbLike},
                                                                   {"Subscibe_Btn", PreferenceKeys::Subscribe},
                                                                   {"Follow_Btn", PreferenceKeys::Follow}};
    // In the same order as actions, since the loop pairs the two by index.
    const std::vector<tl::Image*> faces{page->FB_Btn.get(), page->Subscibe_Btn.get(), page->Follow_Btn.get()};
    int coins = 2500;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(actions[i].first);
        const std::size_t before = tl::Log::LineCount();
        // Two presses in one frame, then another one later.
        Press(actions[i].first, 2);
        // Three presses in all, but the balance may rise by 500 only once for each action: 2500,
        // 3000, 3500, 4000.
        Press(actions[i].first);
        coins += 500;
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(PlayerPrefs::GetString(actions[i].second), "Done");
        EXPECT_EQ(page->totalCoins->text, std::to_string(coins));
        EXPECT_FLOAT_EQ(faces[i]->color.a, FreeCoinsPage::kDimmedAlpha);
        EXPECT_EQ(tl::UrlOpener::Opened().size(), i + 1);
        // The toast comes late. The two Press calls have run 80 frames and it must not be logged
        // yet; after 120 more it must be. All three actions log the same text, so the search
        // starts at this action's own first line.
        EXPECT_FALSE(tl::Log::Contains("Toast: 500 Coins added successfully", before));
        Frames(2 * 60);
        EXPECT_TRUE(tl::Log::Contains("Toast: 500 Coins added successfully", before));
    }
    EXPECT_EQ(Coins(), 4000);
    const std::vector<std::string> opened{"https://www.facebook.com/velmoragames", "https://www.youtube.com/@velmoragames",
                                          "https://www.instagram.com/velmoragames"};
    EXPECT_EQ(tl::UrlOpener::Opened(), opened);

    // After a restart the buttons show dimmed at once and pay nothing.
    Restart(UIHandler::kStorePage);
    Press("BTN_FREE_COINS");
    // The restart built a new page, so the page and its images are fetched again; faces still
    // points at the old ones.
    page = FreeCoinsPage::Instance();
    for (tl::Image* face : {page->FB_Btn.get(), page->Subscibe_Btn.get(), page->Follow_Btn.get()})
        EXPECT_FLOAT_EQ(face->color.a, FreeCoinsPage::kDimmedAlpha) << face->gameObject()->name;
    for (const auto& a : actions) Press(a.first);
    EXPECT_EQ(Coins(), 4000);
    // The record is not cleared by a restart, so three entries are the ones from before and the
    // dimmed buttons opened nothing more.
    EXPECT_EQ(tl::UrlOpener::Opened().size(), 3u);

    Press("BTN_BACK");
    // Back from the free-coins page leads to the main page, not to the store it was entered from.
    EXPECT_EQ(Page(), UIHandler::kMainPage);
}

TEST_F(StorePagesTest, TheSoundSwitchMutesEverySoundAndTheChoiceSurvivesARestart) {
    OpenMenu(UIHandler::kSettingsPage);
    SettingPageHandler* settings = SettingPageHandler::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_ON);
    Press("BTN_SOUND");
    // The stored number is 1 for muted and 0 for sound on.
    EXPECT_EQ(PlayerPrefs::GetInt(PreferenceKeys::Sounds), 1);
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 0.0f);
    EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_OFF);
    // A level's sounds (music, engine, effects) all go through the listener, which stays
    // silent however the level starts them.
    SoundController* level = SoundController::CreateDefault();
    level->PlayBG();
    level->TrainFastSound();
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 0.0f);

    Restart(UIHandler::kSettingsPage);
    settings = SettingPageHandler::Instance();
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 0.0f);
    EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_OFF);
    Press("BTN_SOUND");
    EXPECT_EQ(PlayerPrefs::GetInt(PreferenceKeys::Sounds), 0);
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 1.0f);
    EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_ON);

    // Muted elsewhere (a level's pause menu), the page shows it when it opens again.
    Press("BTN_BACK");
    // Sound is on at this point, so the toggle mutes it without going through the page's own
    // button. The sprite can only be right if the page reads the setting again as it opens.
    SoundSetting::Toggle();
    Press("BTN_SETTING");
    EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_OFF);
}

TEST_F(StorePagesTest, TheLanguagePanelSwitchesEveryShownLabelAtOnceAndTheChoiceStays) {
    OpenMenu(UIHandler::kSettingsPage);
    EXPECT_EQ(Shown("SettingsPage", "PageTitle"), "SETTINGS");
    Press("BTN_LANGUAGE");
    LanguageSelection* panel = LanguageSelection::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    // One child for each language, in the same order, so a child's index on the board is also the
    // language index that gets stored.
    ASSERT_EQ(panel->Board->transform().childCount(), static_cast<int>(LanguageHandler::LanguageNames().size()));
    // Returns the indices of all lit buttons, so none lit or two lit fails as well as the wrong
    // one. It asks for the live panel on each call, because the restart further down replaces it.
    auto highlighted = [] {
        const LanguageSelection* live = LanguageSelection::Instance();
        const tl::Transform& board = live->Board->transform();
        std::vector<int> lit;
        for (int i = 0; i < board.childCount(); ++i)
            if (board.GetChild(i)->gameObject()->GetComponent<tl::Image>()->color == live->hilighttx) lit.push_back(i);
        return lit;
    };
    // With no choice stored yet, the first language is the one lit.
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    // Each language's button carries the language's own name for itself.
    EXPECT_EQ(Find("Language_GERMAN")->GetComponentInChildren<tl::Text>()->text, "Deutsch");
    EXPECT_EQ(Find("Language_RUSSIAN")->GetComponentInChildren<tl::Text>()->text, "Русский");

    constexpr int kGerman = 4;
    // Clicked directly and given a single frame, not the 40 that Press allows, because the
    // language has to change at once.
    Find("Language_GERMAN")->Click();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(PreferenceKeys::LanguageIndex, -1), kGerman);
    EXPECT_EQ(highlighted(), std::vector<int>{kGerman});
    // Every label on show changed, the page's and the panel's, without reopening anything.
    EXPECT_EQ(Shown("SettingsPage", "PageTitle"), "EINSTELLUNGEN");
    EXPECT_EQ(Shown("SettingsPage", "LanguageTitle"), "SPRACHE");
    // This label joins a translated word with the state of the sound, so it has to be put together
    // again both when the language changes and when the sound is switched.
    EXPECT_EQ(SettingPageHandler::Instance()->soundLabel->text, "TON: AN");
    // The sound label keeps following the language after a toggle.
    Press("BTN_LANGUAGE_CLOSE");
    Press("BTN_SOUND");
    EXPECT_EQ(SettingPageHandler::Instance()->soundLabel->text, "TON: AUS");

    // The back key closes the panel first, then leaves the page.
    Press("BTN_LANGUAGE");
    // The panel takes the first step back and the page stays; only the second step, with the panel
    // closed, turns the page.
    UIHandler::Instance()->GoBack();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Page(), UIHandler::kSettingsPage);
    UIHandler::Instance()->GoBack();
    EXPECT_EQ(Page(), UIHandler::kMainPage);

    // The new run has only the stored index 4 to go by, and both the title and the lit button must
    // follow from it.
    Restart(UIHandler::kSettingsPage);
    Frames(1);
    EXPECT_EQ(Shown("SettingsPage", "PageTitle"), "EINSTELLUNGEN");
    Press("BTN_LANGUAGE");
    EXPECT_EQ(highlighted(), std::vector<int>{kGerman});
    PlayerPrefs::SetInt(PreferenceKeys::LanguageIndex, 0);
}

}  // namespace
