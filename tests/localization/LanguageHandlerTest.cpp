/*
 * Checks how the display language is picked, stored and spread to labels and pictures. A handler
 * reads a small table, and on its first tick takes the stored column or, without one, the device's
 * language. Observers show the text or sprite of that column and are refreshed when the choice
 * changes; those built during a scene load wait for one broadcast at its end. The tests share the
 * process environment and a static loading flag, so the fixture saves, sets or resets these around
 * every test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/PreferenceKeys.h"
#include "localization/ImageObserver.h"
#include "localization/LanguageHandler.h"
#include "localization/TextReader.h"
#include "localization/UITextObserver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

// Tab-separated, one row per key. Language columns count from 0 after KEY, so English is 0, French
// 1 and German 2. The French heading has spaces around it and a small letter, so finding it by
// name or locale must not depend on either.
constexpr const char* kTable =
    "KEY\tEnglish\t french \tGerman\n"
    "Start\tStart\tDémarrer\tStarten\n"
    "Stop\tStop\tArrêt\tHalt\n";

// A run's localization object over a small table of its own, a preference store of its own
// and a device language chosen by the test.
class LanguageHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = test_support::NewTempFolder("trackline-language");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        // With nothing stored, each test begins as a first start.
        tl::PlayerPrefs::DeleteAll();
        const char* lang = std::getenv("LANG");
        savedLang = lang ? std::optional<std::string>(lang) : std::nullopt;
        // Both take precedence over LANG, so they are removed for the test to let LANG alone
        // decide the locale.
        for (const char* v : {"LC_ALL", "LC_MESSAGES"}) {
            const char* value = std::getenv(v);
            saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(v);
        }
        ::setenv("LANG", "xx_XX", 1);
        LanguageHandler::isSceneLoading = false;
    }
    // The engine is taken down first, while the preference store is still open.
    void TearDown() override {
        EngineTest::TearDown();
        // The registered builder refers to local variables of its test, so it must not stay behind
        // once that test has ended.
        tl::SceneManager::Unregister("LanguageTestScene");
        tl::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (savedLang) ::setenv("LANG", savedLang->c_str(), 1);
        else ::unsetenv("LANG");
        // A variable that was not set before needs nothing here, since SetUp removed it and the
        // tests do not set it.
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name, value->c_str(), 1);
        }
    }

    // The localization object as a run makes it, reading kTable; its first tick runs.
    LanguageHandler* MakeHandler() {
        tl::GameObject* object = tl::GameObject::Create(LanguageHandler::kObjectName);
        // Without this a scene load would destroy the handler along with the old scene.
        tl::DontDestroyOnLoad(object);
        auto* reader = object->AddComponent<Localization::TextReader>();
        // The table is in place before the handler is added and ticks, so the first choice of
        // language already uses it.
        reader->allLanguages = Localization::TextReader::Parse(kTable);
        auto* handler = object->AddComponent<LanguageHandler>();
        Frames(1);
        return handler;
    }
    // The text component is added before the observer is bound, so the observer has something to
    // write to.
    static tl::Text* Label(const std::string& name, const std::string& key) {
        tl::GameObject* o = tl::GameObject::Create(name);
        auto* text = o->AddComponent<tl::Text>();
        UITextObserver::Bind(o, key);
        return text;
    }
    // An absent key gives no value, which keeps "nothing stored" apart from a stored 0, the
    // English column.
    static std::optional<int> Stored() {
        if (!tl::PlayerPrefs::HasKey(PreferenceKeys::LanguageIndex)) return std::nullopt;
        return tl::PlayerPrefs::GetInt(PreferenceKeys::LanguageIndex);
    }

    std::filesystem::path folder;
    std::optional<std::string> savedLang;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

}  // namespace

TEST(LanguageHandlerKey, IsTheStoredKeyThatTheTableOfKeysLists) {
    EXPECT_EQ(std::string(LanguageHandler::kLanguageIndexKey), PreferenceKeys::LanguageIndex);
}

TEST_F(LanguageHandlerTest, TheFirstStartTakesTheDeviceLanguageWhenTheTableHasIt) {
    // An empty stored value means that no column may be written: the label then shows English, but
    // the choice stays open.
    struct Case {
        const char* locale;
        std::optional<int> stored;
        const char* shown;
    } cases[] = {
        {"fr_FR.UTF-8", 1, "Démarrer"},
        {"de_AT.UTF-8", 2, "Starten"},
        {"xx_XX", std::nullopt, "Start"},
        {"C", std::nullopt, "Start"},
        {"it_IT.UTF-8", std::nullopt, "Start"},  // a language the table lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Drops the handler and label of the previous case. The preferences are cleared too, or
        // the French choice stored first would win in every later case.
        tl::Engine::Get().Reset();
        tl::PlayerPrefs::DeleteAll();
        ::setenv("LANG", c.locale, 1);
        // Made before the handler exists, so its text has to come from the handler's start.
        tl::Text* label = Label("StartLabel", "Start");
        MakeHandler();
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(label->text, c.shown);
    }
}

TEST_F(LanguageHandlerTest, AStoredChoiceWinsOverTheDeviceLanguage) {
    // Column 2 is German while the device says French, so the label shows which of the two was
    // followed.
    tl::PlayerPrefs::SetInt(PreferenceKeys::LanguageIndex, 2);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    tl::Text* label = Label("StartLabel", "Start");
    MakeHandler();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(label->text, "Starten");
}

TEST_F(LanguageHandlerTest, ChoosingALanguageRelabelsEveryActiveLabelAtOnceAndStoresIt) {
    LanguageHandler* handler = MakeHandler();
    tl::Text* start = Label("StartLabel", "Start");
    tl::Text* stop = Label("StopLabel", "Stop");
    tl::Text* asleep = Label("AsleepLabel", "Stop");
    asleep->gameObject()->SetActive(false);
    // A text that is not in the table, so any write to the sleeping label would show.
    asleep->text = "untouched";

    handler->SetLanguageIndex(2);
    EXPECT_EQ(start->text, "Starten");
    EXPECT_EQ(stop->text, "Halt");
    EXPECT_EQ(asleep->text, "untouched") << "an inactive observer is not registered";
    EXPECT_EQ(Stored(), 2);

    // By name, the case does not matter: this picks the column headed "french".
    handler->SetLanguageIndex(std::string("FRENCH"));
    EXPECT_EQ(start->text, "Démarrer");
    EXPECT_EQ(Stored(), 1);
    handler->SetLanguageIndex(std::string("english"));
    EXPECT_EQ(Stored(), 0);
    handler->SetLanguageIndex(std::string("Klingon"));
    EXPECT_EQ(Stored(), 0) << "an unknown name leaves the choice";
    EXPECT_EQ(start->text, "Start");

    // English is current by now, so waking gives "Stop" and not the "Halt" that was broadcast
    // while it slept.
    asleep->gameObject()->SetActive(true);
    EXPECT_EQ(asleep->text, "Stop") << "waking outside a scene load fills it at once";
    asleep->gameObject()->SetActive(false);
    // German would turn "Stop" into "Halt", so an unchanged text shows that the label was not
    // reached.
    handler->SetLanguageIndex(2);
    EXPECT_EQ(asleep->text, "Stop") << "put to sleep, it is no longer registered";
}

TEST_F(LanguageHandlerTest, AStoredIndexBeyondTheTableFallsBackToTheFirstColumn) {
    MakeHandler();
    // Valid columns are 0 to 2, so 3 is the first one past the end. The column is looked up from
    // the preference on each call, with no tick in between.
    for (int stored : {3, 99, -1}) {
        tl::PlayerPrefs::SetInt(PreferenceKeys::LanguageIndex, stored);
        EXPECT_EQ(LanguageHandler::CurrentColumn(), 0) << stored;
    }
    tl::PlayerPrefs::SetInt(PreferenceKeys::LanguageIndex, 7);
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Stop"), "Stop");
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Missing"), "") << "a key the table lacks shows nothing";
}

TEST_F(LanguageHandlerTest, ObserversOfASceneBeingLoadedWaitForTheOneBroadcastAfterIt) {
    LanguageHandler* handler = MakeHandler();
    handler->SetLanguageIndex(2);
    int changes = 0;
    // Counts the calls and then passes them on, so the label is still filled as usual.
    struct Counting : UITextObserver {
        int* count = nullptr;
        void OnLanguageChanged(const std::string& value) override {
            // The counter is attached after the component has been added, so a call that comes
            // earlier finds it null.
            if (count) ++*count;
            UITextObserver::OnLanguageChanged(value);
        }
    };
    tl::Text* seenDuringBuild = nullptr;
    tl::SceneManager::Register("LanguageTestScene", [&] {
        tl::GameObject* o = tl::GameObject::Create("SceneLabel");
        seenDuringBuild = o->AddComponent<tl::Text>();
        auto* observer = o->AddComponent<Counting>();
        observer->key = "Stop";
        observer->count = &changes;
    });
    // The first load stands for the scene the run was in; the second is the one watched.
    tl::SceneManager::LoadSceneNow("LanguageTestScene");
    // Forget what the first load counted; the check below is about the second load alone.
    changes = 0;
    tl::SceneManager::LoadSceneNow("LanguageTestScene");
    EXPECT_EQ(seenDuringBuild->text, "Halt");
    // Two would mean that the observer also filled itself on waking, and none that the broadcast
    // missed it.
    EXPECT_EQ(changes, 1) << "filled once, by the broadcast that ends the load";
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
    EXPECT_NE(LanguageHandler::Instance(), nullptr) << "the handler outlives the load";

    tl::Text* later = Label("LaterLabel", "Start");
    EXPECT_EQ(later->text, "Starten") << "one made after the load is filled at once";
}

TEST_F(LanguageHandlerTest, AnImageObserverShowsThePictureOfTheCurrentLanguage) {
    LanguageHandler* handler = MakeHandler();
    tl::GameObject* o = tl::GameObject::Create("Flag");
    auto* image = o->AddComponent<tl::Image>();
    auto* observer = o->AddComponent<ImageObserver>();
    observer->targetImg = image;
    // One sprite per language, in the order of the table's columns.
    observer->sourceSprites = {"flag_en", "flag_fr", "flag_de"};
    handler->SetLanguageIndex(2);
    EXPECT_EQ(image->sprite, "flag_de");
    handler->SetLanguageIndex(1);
    EXPECT_EQ(image->sprite, "flag_fr");
    // Leaves the English picture alone in the list, so column 2 has no entry of its own.
    observer->sourceSprites.resize(1);
    handler->SetLanguageIndex(2);
    EXPECT_EQ(image->sprite, "flag_en") << "a language without its own picture shows the first";
}

TEST_F(LanguageHandlerTest, ALabelWithoutAnInterfaceTextShowsItOnItsWorldText) {
    MakeHandler();
    tl::GameObject* o = tl::GameObject::Create("Sign");
    auto* mesh = o->AddComponent<tl::TextMesh>();
    // The object has no tl::Text, so the observer must fall back to the TextMesh. No language is
    // stored and the locale matches none, hence the English word.
    UITextObserver::Bind(o, "Stop");
    EXPECT_EQ(mesh->text, "Stop");
}
