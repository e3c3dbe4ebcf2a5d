// The free coins and the sound switch as a player meets them: the real program on a data
// folder, through the automation driver, stopped and started again between two visits.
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

using app_test::Advance;
using app_test::Click;
using app_test::Drive;
using app_test::Get;
using app_test::Pref;
using app_test::Wait;

// Runs scripted sessions against the program, two per test on one data folder, and checks what the
// second session still knows of the first. Each script is a list of commands, and the replies are
// read back by the command's position, which the numbers beside the commands keep track of. A
// command added in the middle therefore shifts every later index in the checks. DeviceLanguage
// holds the language variables of the environment fixed while the second test's sessions run, and
// Find builds the command that test reads label texts with.
TEST(StoreFlow, FreeCoinsAndTheSoundSwitchKeepTheirStateAcrossARestart) {
    test_support::TempFolder data("trackline-store-flow");
    const std::vector<std::string> menu{"--scene", "GameUI"};
    const std::vector<Json> first = Drive(data.path(), menu,
                                          {
                                              Wait({{"scene", "GameUI"}}, 5),             // 0
                                              Click("BTN_STORE"),                           // 1
                                              Wait({{"active", "BTN_FREE_COINS"}}, 2),      // 2
                                              Click("BTN_FREE_COINS"),                      // 3
                                              Wait({{"active", "FB_Btn"}}, 2),              // 4
                                              Click("FB_Btn"),                              // 5
                                              Click("FB_Btn"),                              // 6
                                              Advance(0.5),                                 // 7
                                              Pref("sTotalCoinsAvaliable"),                 // 8
                                              Pref("FBlike"),                               // 9
                                              Get("UrlOpener.opened"),                      // 10
                                              Wait({{"log", "Toast: 500 Coins added successfully"}}, 3),  // 11
                                              Click("BTN_BACK"),                            // 12
                                              Wait({{"active", "BTN_SETTING"}}, 2),         // 13
                                              Click("BTN_SETTING"),                         // 14
                                              Wait({{"active", "BTN_SOUND"}}, 2),           // 15
                                              Click("BTN_SOUND"),                           // 16
                                              Advance(0.5),                                 // 17
                                              Get("SettingPageHandler.BTN_SOUND"),          // 18
                                              Get("AudioListener.volume"),                  // 19
                                              Pref("CheckForSounds"),                       // 20
                                          });
    // Only the waits are checked here. A click that missed its button shows up as the failure of
    // the wait behind it, and the message prints that reply in full.
    for (int i : {0, 2, 4, 11, 13, 15}) EXPECT_EQ(first[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << first[static_cast<std::size_t>(i)].dump();
    // The toast names 500 coins, so 3000 fits a single payment, while a second one would have left
    // 3500.
    EXPECT_EQ(first[8]["int"], 3000) << "two presses pay once";
    EXPECT_EQ(first[9]["string"], "Done");
    // The whole list is compared, so a page opened again by the second press would fail here as
    // well.
    EXPECT_EQ(first[10]["value"], Json::array({"https://www.facebook.com/velmoragames"}));
    EXPECT_EQ(first[18]["value"], "ui/sound_off");
    EXPECT_EQ(first[19]["value"], 0.0);
    // The stored value is 1 while the volume is 0: in this preference 1 goes with the sound
    // switched off.
    EXPECT_EQ(first[20]["int"], 1);

    // Nothing in this script presses the sound switch, so the silence and the picture checked
    // below must come from what the first run left behind.
    const std::vector<Json> second = Drive(data.path(), menu,
                                           {
                                               Wait({{"scene", "GameUI"}}, 5),          // 0
                                               Get("AudioListener.volume"),               // 1
                                               Click("BTN_SETTING"),                      // 2
                                               Wait({{"active", "BTN_SOUND"}}, 2),        // 3
                                               Get("SettingPageHandler.BTN_SOUND"),       // 4
                                               Click("BTN_STORE"),                        // 5
                                               Wait({{"active", "BTN_FREE_COINS"}}, 2),   // 6
                                               Click("BTN_FREE_COINS"),                   // 7
                                               Wait({{"active", "FB_Btn"}}, 2),           // 8
                                               Get("FreeCoinsPage.cc"),                   // 9
                                               Click("FB_Btn"),                           // 10
                                               Advance(3),                                // 11
                                               Pref("sTotalCoinsAvaliable"),              // 12
                                               Get("UrlOpener.opened"),                   // 13
                                           });
    // The press on FB_Btn (10) is checked too, unlike the clicks before it. It is expected to
    // change nothing, so a press that never landed would otherwise pass the two last checks
    // unnoticed.
    for (int i : {0, 3, 6, 8, 10}) EXPECT_EQ(second[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << second[static_cast<std::size_t>(i)].dump();
    EXPECT_EQ(second[1]["value"], 0.0) << "the menu is silent from its first frame";
    EXPECT_EQ(second[4]["value"], "ui/sound_off");
    // An ASSERT, because the next line indexes into the value and needs an array there.
    ASSERT_TRUE(second[9]["value"].is_array());
    EXPECT_FLOAT_EQ(second[9]["value"][3].get<float>(), 0.25f) << "the taken action shows dimmed";
    // The balance is read after Advance(3) and not right behind the press, so that a payment
    // arriving late would still be seen.
    EXPECT_EQ(second[12]["int"], 3000) << "a taken action pays nothing after a restart";
    // An empty array, not null: the list starts afresh with the run, and the press on the taken
    // action adds no page to it.
    EXPECT_EQ(second[13]["value"], Json::array());
}

// The device language as the program reads it, for one test.
class DeviceLanguage {
public:
    // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared before LANG is
    // set; a leftover LC_ALL would otherwise win. The environment belongs to the whole process, so
    // the object has to be created before the runs it is meant for and outlive them.
    explicit DeviceLanguage(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The text is copied before unsetenv, since the pointer from getenv need not stay
            // valid once the environment changes. nullopt marks a variable that was not set at
            // all, which is different from one set to empty text.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    // Puts back what the constructor found, also when an ASSERT leaves the test early. If LANG was
    // unset before, it is removed again and does not keep the test's value.
    ~DeviceLanguage() {
        for (const auto& [name, value] : saved_) {
            // Tests whether a value was saved, not whether it has text: a variable that was set
            // but empty comes back set and empty.
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Pairs that each start with a string make a JSON object, so Find("Tagline") gives
// {"cmd":"find","name":"Tagline"}.
Json Find(const std::string& name) { return {{"cmd", "find"}, {"name", name}}; }

// The device stays English through both runs, so German in the second one can come only from the
// choice saved by the first.
TEST(StoreFlow, ALanguageChosenInThePanelRelabelsAtOnceAndOutlastsTheDeviceLanguage) {
    test_support::TempFolder data("trackline-language-flow");
    DeviceLanguage english("en_US.UTF-8");
    const std::vector<std::string> menu{"--scene", "GameUI"};
    const std::vector<Json> first = Drive(data.path(), menu,
                                          {
                                              Wait({{"scene", "GameUI"}}, 5),              // 0
                                              Click("BTN_SETTING"),                          // 1
                                              Wait({{"active", "BTN_LANGUAGE"}}, 2),         // 2
                                              Click("BTN_LANGUAGE"),                         // 3
                                              Wait({{"visible", "Language_GERMAN"}}, 2),     // 4
                                              Find("BTN_LANGUAGE_CLOSE"),                    // 5
                                              Click("Language_GERMAN"),                      // 6
                                              Find("BTN_LANGUAGE_CLOSE"),                    // 7
                                              Find("BTN_LANGUAGE"),                          // 8
                                              Pref("LanguageIndex"),                         // 9
                                          });
    for (int i : {0, 2, 4, 6}) EXPECT_EQ(first[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << first[static_cast<std::size_t>(i)].dump();
    // Read before the choice: it shows that the panel started in English, without which the German
    // texts below would prove no change.
    EXPECT_EQ(first[5]["text"], "CLOSE");
    // The click's own frames are all it takes: the panel and the page under it changed.
    EXPECT_EQ(first[7]["text"], "SCHLIESSEN");
    EXPECT_EQ(first[8]["text"], "SPRACHE");
    EXPECT_EQ(first[9]["int"], 4);

    const std::vector<Json> second = Drive(data.path(), menu,
                                           {
                                               Wait({{"scene", "GameUI"}}, 5),  // 0
                                               Advance(0.2),                      // 1
                                               Find("Tagline"),                   // 2
                                               Pref("LanguageIndex"),             // 3
                                           });
    // This run clicks nothing, so the label was German from the start.
    EXPECT_EQ(second[2]["text"], "Fahr von Bahnhof zu Bahnhof");
    EXPECT_EQ(second[3]["int"], 4);
}

}  // namespace
