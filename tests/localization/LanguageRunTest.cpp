// The language a player gets, through the real program: the device's on a first start, the
// chosen one on every start after it, whatever the device says then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

// The program run with only LANG telling the locale; the test's own variables come back after.
class LocaleRun {
public:
    // Keeps one entry per name, in the order of kNames, with an empty one for a variable that was
    // not set.
    LocaleRun() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Pairs values with names by index. A variable that was absent is removed again, because Drive
    // may have set it.
    ~LocaleRun() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
    // Changes this process's own environment and leaves it changed; the destructor puts it back.
    // LC_ALL and LC_MESSAGES are cleared because they would outrank LANG.
    std::vector<Json> Drive(const std::string& lang, const std::filesystem::path& data, const std::vector<Json>& commands) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang.c_str(), 1);
        return app_test::Drive(data, {"--scene", "GameUI"}, commands);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// The nested braces of string-keyed pairs become a JSON object, not an array.
Json Find(const std::string& name) { return {{"cmd", "find"}, {"name", name}}; }

}  // namespace

TEST(LanguageRun, AFirstStartShowsTheDeviceLanguageAndStoresItsColumnOnlyWhenTheTableHasIt) {
    // The stored numbers are columns of the program's own table, where French is 3 and Russian 6.
    // No value means the key must be absent.
    struct Case {
        const char* lang;
        std::optional<int> stored;
        const char* tagline;
        const char* play;
    } cases[] = {
        {"fr_FR.UTF-8", 3, "Roulez de gare en gare", "JOUER"},
        {"ru_RU.UTF-8", 6, "Ведите поезд от станции к станции", "ИГРАТЬ"},
        {"xx_XX", std::nullopt, "Drive from station to station", "PLAY"},
        {"C", std::nullopt, "Drive from station to station", "PLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // A new folder for each case, so no stored choice carries over and every run is a first
        // start.
        test_support::TempFolder data("trackline-language-run");
        LocaleRun run;
        // Answers come back in the order of the commands: a[0] is the step, a[1] the preference,
        // a[2] the tagline and a[3] the play button.
        const auto a = run.Drive(c.lang, data.path(), {{{"cmd", "step"}, {"frames", 3}}, app_test::Pref("LanguageIndex"),
                                                       Find("Tagline"), Find("BTN_PLAY")});
        // An absent preference is reported by a "missing" field, so the two outcomes are read from
        // different fields.
        if (c.stored) EXPECT_EQ(a[1]["int"], *c.stored) << a[1].dump();
        else EXPECT_EQ(a[1]["missing"], true) << a[1].dump();
        EXPECT_EQ(a[2]["text"], c.tagline);
        EXPECT_EQ(a[3]["text"], c.play);
    }
}

TEST(LanguageRun, AChosenLanguageRelabelsTheMenuAtOnceAndSurvivesARestartInAnotherLocale) {
    // One folder for both runs: it is what carries the choice over the restart.
    test_support::TempFolder data("trackline-language-choice");
    LocaleRun run;
    // The run starts in French and is switched to German. No step follows the switch, so the
    // labels must already have changed when they are looked up.
    const auto first = run.Drive("fr_FR.UTF-8", data.path(),
                                 {{{"cmd", "step"}, {"frames", 3}},
                                  {{"cmd", "set"}, {"path", "LanguageHandler.language"}, {"value", "German"}},
                                  Find("Tagline"), Find("BTN_PLAY"), app_test::Pref("LanguageIndex")});
    EXPECT_EQ(first[1]["ok"], true) << first[1].dump();
    EXPECT_EQ(first[2]["text"], "Fahr von Bahnhof zu Bahnhof") << "in the same frame, without a new scene";
    EXPECT_EQ(first[3]["text"], "SPIELEN");
    EXPECT_EQ(first[4]["int"], 4);

    // Nothing is chosen in this run and the device now says English, so German can only come from
    // the stored column 4.
    const auto again = run.Drive("en_US.UTF-8", data.path(),
                                 {{{"cmd", "step"}, {"frames", 3}}, Find("Tagline"), app_test::Pref("LanguageIndex"),
                                  app_test::Get("LanguageHandler.language")});
    EXPECT_EQ(again[1]["text"], "Fahr von Bahnhof zu Bahnhof");
    EXPECT_EQ(again[2]["int"], 4);
    // The name reads back in capitals, although it was set as "German".
    EXPECT_EQ(again[3]["value"], "GERMAN");
}
