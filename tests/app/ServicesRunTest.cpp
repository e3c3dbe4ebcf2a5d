// The services object in the real program: whatever scene a run opens with, the facade is
// there from the first frame and stays through every scene load; the native companion's
// toasts and dialogs are seen, and answered, through the automation driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

using app_test::Drive;
using app_test::Wait;

// The answer tells whether an object of that name was found and whether it is active and visible.
Json Find(const std::string& name) { return {{"cmd", "find"}, {"name", name}}; }
Json Load(const std::string& scene) { return {{"cmd", "load"}, {"scene", scene}}; }

// Looks for the object twice in each run: at the very first command, and again two frames after
// another scene was loaded. The pairs go through the default start, the menu, a level and a
// selection screen, and load in both directions between GameUI and Level1.
TEST(ServicesRun, TheServicesObjectIsThereInEveryRunAndSurvivesSceneLoads) {
    // The first scene of the run, then a scene loaded from there.
    const std::vector<std::pair<std::string, std::string>> runs{
        {"", "GameUI"}, {"GameUI", "Level1"}, {"Level1", "GameUI"}, {"TrainSelectionPage", "LevelSelectionPage"}};
    for (const auto& [first, next] : runs) {
        SCOPED_TRACE(first.empty() ? "default first scene" : first);
        // Each pair gets a folder of its own, so no run depends on what an earlier one stored.
        test_support::TempFolder data("trackline-services-run");
        std::vector<std::string> args;
        if (!first.empty()) args = {"--scene", first};
        const std::vector<Json> answers = Drive(data.path(), args,
                                                {
                                                    Find("PluginManager"),  // 0
                                                    Load(next),             // 1
                                                    {{"cmd", "step"}, {"frames", 2}},
                                                    Find("PluginManager"),  // 3
                                                });
        EXPECT_EQ(answers[0]["found"], true) << answers[0].dump();
        EXPECT_EQ(answers[0]["active"], true);
        EXPECT_EQ(answers[1]["ok"], true) << answers[1].dump();
        // Index 2 is the step after the load, so the second look is at index 3.
        EXPECT_EQ(answers[3]["found"], true) << "after loading " << next;
        EXPECT_EQ(answers[3]["active"], true);
    }
}

// The escape key is held down for one frame and then released, so the game sees a full key press.
// The driver's "toasts" command is asked four times, and each answer shows the native calls made
// since the one before.
TEST(ServicesRun, TheBackKeyOnTheTitleAsksWhetherToLeaveAndTheDriverSeesAndAnswersIt) {
    test_support::TempFolder data("trackline-services-run");
    const std::vector<Json> a = Drive(data.path(), {},
                                      {
                                          Wait({{"scene", "TitlePage"}}, 3),                       // 0
                                          {{"cmd", "toasts"}},                                      // 1
                                          {{"cmd", "key"}, {"key", "escape"}, {"down", true}},      // 2
                                          {{"cmd", "step"}, {"frames", 1}},                         // 3
                                          {{"cmd", "key"}, {"key", "escape"}, {"down", false}},     // 4
                                          {{"cmd", "toasts"}},                                      // 5
                                          Find("NativeAlertYes"),                                   // 6
                                          {{"cmd", "click"}, {"name", "NativeAlertNo"}},            // 7
                                          {{"cmd", "toasts"}},                                      // 8
                                          {{"cmd", "native"}, {"method", "showMessage"}, {"args", {"Opponent crashed!"}}},
                                          {{"cmd", "toasts"}},                                      // 10
                                          {{"cmd", "dialog"}, {"press", "yes"}},                    // 11
                                      });
    // The rest of the walk needs the title scene, so the test stops here if it was not reached.
    ASSERT_EQ(a[0]["ok"], true) << a[0].dump();
    // The bridge's first tick told the companion where to answer.
    ASSERT_FALSE(a[1]["calls"].empty());
    // The method's name is compared as text, spelling included, so it must match the name the game
    // calls.
    EXPECT_EQ(a[1]["calls"][0]["method"], "Initilize");
    // The argument names the scene object that receives the companion's answers, the same one the
    // test above looks for.
    EXPECT_EQ(a[1]["calls"][0]["args"], Json::array({"PluginManager"}));

    // Exactly one call: the start-up calls were already handed out at index 1, and one press of
    // the key asks the question once.
    ASSERT_EQ(a[5]["calls"].size(), 1u) << a[5].dump();
    EXPECT_EQ(a[5]["calls"][0]["method"], "showAlertDialog");
    EXPECT_EQ(a[5]["dialog"]["message"], "Do you want to exit?");
    EXPECT_EQ(a[5]["dialog"]["yes"], "Yes");
    EXPECT_EQ(a[5]["dialog"]["no"], "No");
    // The dialog's button is also an object in the scene, which is why the next command can click
    // NativeAlertNo by name.
    EXPECT_EQ(a[6]["visible"], true);

    // "No": the answer goes back, the dialog goes, the game stays.
    EXPECT_EQ(a[8]["dialog"], nullptr);
    // The whole list is compared, so the click must have sent one answer and nothing else. The
    // "answer" mark sets it apart from the calls the game makes to the companion.
    EXPECT_EQ(a[8]["calls"], Json::parse(R"([{"method":"AlertCallback","args":["no"],"answer":true}])"));
    // This toast was asked for by the driver's "native" command at index 9, not by play.
    EXPECT_EQ(a[10]["toast"], "Opponent crashed!");
    EXPECT_EQ(a[10]["toastSeconds"], 2.0);
    // The click at index 7 already closed the dialog, and showing a toast does not open one, so
    // the press has nothing to act on and is refused.
    EXPECT_EQ(a[11]["ok"], false) << "no dialog is open to press";
}

TEST(ServicesRun, TheExitQuestionIsAskedInThePlayersLanguage) {
    const struct {
        int language;  // the table's column, as the settings store it
        const char* message;
        const char* yes;
        const char* no;
    } cases[] = {{0, "Do you want to exit?", "Yes", "No"},
                 {4, "Möchtest du das Spiel verlassen?", "Ja", "Nein"},
                 {6, "Хотите выйти?", "Да", "Нет"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        test_support::TempFolder data("trackline-services-run");
        // The language is stored by a run of its own, so the run that is checked finds it from its
        // very start, as after a change in the settings.
        Drive(data.path(), {}, {{{"cmd", "pref_set"}, {"key", "LanguageIndex"}, {"int", c.language}}});
        // The key is never released here: the run ends right after the dialog has been read at
        // index 3.
        const std::vector<Json> a = Drive(data.path(), {},
                                          {Wait({{"scene", "TitlePage"}}, 3),
                                           {{"cmd", "key"}, {"key", "escape"}, {"down", true}},
                                           {{"cmd", "step"}, {"frames", 1}},
                                           {{"cmd", "toasts"}}});
        // JSON text is UTF-8 and is compared byte by byte, so this file has to stay saved as UTF-8
        // for the German and Russian cases to match.
        EXPECT_EQ(a[3]["dialog"]["message"], c.message) << a[3].dump();
        EXPECT_EQ(a[3]["dialog"]["yes"], c.yes);
        EXPECT_EQ(a[3]["dialog"]["no"], c.no);
        // The title is the same in all three languages; only the question and its two answers are
        // translated.
        EXPECT_EQ(a[3]["dialog"]["title"], "Trackline");
    }
}

}  // namespace
