// The free coins and the sound switch as a player meets them: the real program on a data
// folder, through the automation driver, stopped and started again between two visits.
#include <gtest/gtest.h>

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
    for (int i : {0, 2, 4, 11, 13, 15}) EXPECT_EQ(first[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << first[static_cast<std::size_t>(i)].dump();
    EXPECT_EQ(first[8]["int"], 3000) << "two presses pay once";
    EXPECT_EQ(first[9]["string"], "Done");
    EXPECT_EQ(first[10]["value"], Json::array({"https://www.facebook.com/velmoragames"}));
    EXPECT_EQ(first[18]["value"], "ui/sound_off");
    EXPECT_EQ(first[19]["value"], 0.0);
    EXPECT_EQ(first[20]["int"], 1);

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
    for (int i : {0, 3, 6, 8, 10}) EXPECT_EQ(second[static_cast<std::size_t>(i)]["ok"], true) << i << ": " << second[static_cast<std::size_t>(i)].dump();
    EXPECT_EQ(second[1]["value"], 0.0) << "the menu is silent from its first frame";
    EXPECT_EQ(second[4]["value"], "ui/sound_off");
    ASSERT_TRUE(second[9]["value"].is_array());
    EXPECT_FLOAT_EQ(second[9]["value"][3].get<float>(), 0.25f) << "the taken action shows dimmed";
    EXPECT_EQ(second[12]["int"], 3000) << "a taken action pays nothing after a restart";
    EXPECT_EQ(second[13]["value"], Json::array());
}

}  // namespace
