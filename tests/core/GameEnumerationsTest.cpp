/*
 * Pins the numbers and names of the game and service enumerations, so that renumbering, renaming,
 * adding or dropping a value fails a test. ExpectValues compares the name table of one enumeration
 * with a list written out here, first by size and then in both directions, number to name and name
 * to number. Sequence builds that list where the numbers run from 0 without gaps; enumerations
 * with gaps spell out their pairs. A deliberate change to an enumeration needs its list changed
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameEnumerations.h"
#include "core/ServiceEnumerations.h"

namespace {

using Expected = std::vector<std::pair<int, std::string>>;

// Names numbered 0, 1, 2, ... in order.
Expected Sequence(const std::vector<std::string>& names) {
    // Sequence({"Red", "Green", "Yellow"}) gives {0, "Red"}, {1, "Green"}, {2, "Yellow"}. Position
    // is the number, so a name inserted in the middle shifts all those after it.
    Expected out;
    for (std::size_t i = 0; i < names.size(); ++i) out.emplace_back(static_cast<int>(i), names[i]);
    return out;
}

// The numbers are stored and sent to the services, and the names are what logs and the
// automation driver show; both must match exactly, with no extra names.
template <class E>
void ExpectValues(const char* enumName, const Expected& expected) {
    // The checks below sit on the same lines for each enumeration, so the trace is what tells a
    // failure message which one it was.
    SCOPED_TRACE(enumName);
    // The loop walks only the expected pairs and would not notice an additional name in the table;
    // the size does.
    EXPECT_EQ(std::size(tl::EnumNames<E>::values), expected.size());
    for (const auto& [number, name] : expected) {
        EXPECT_EQ(tl::EnumToString(static_cast<E>(number)), name) << number;
        auto parsed = tl::EnumFromString<E>(name);
        // Guards the dereference below, which is undefined on an empty optional. A failed ASSERT
        // returns from this function only, so the calling test still goes on to its other
        // enumerations.
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*parsed), number) << name;
    }
}

}  // namespace

TEST(GameEnumerations, NumbersAndNamesAreFixed) {
    // None is last here, at 15, while eTRIGGER_STATE has it at 0. A zeroed eGAME_STATE is
    // therefore InitialDelay, not None.
    ExpectValues<eGAME_STATE>("eGAME_STATE",
        Sequence({"InitialDelay", "StartStation", "MiddleStation", "LastStation", "GamePlay",
                  "LevelComplete", "LevelFailed", "Pause", "Station", "Crash", "Instruction",
                  "ExitPopUp", "Share", "Rate", "Tutorial", "None"}));
    ExpectValues<eCURRENT_SCENE>("eCURRENT_SCENE",
        Sequence({"Menu", "TrainSelection", "LevelSelection", "GamePlay"}));
    ExpectValues<e_CAMERA_MODE>("e_CAMERA_MODE",
        Sequence({"InitialView", "FreeDoorView", "FreeHandView", "DriverView", "StationView",
                  "CrashView", "LevelCompleteView", "BridgeView_1", "TrainFullView", "FrontView",
                  "OnPlaceView"}));
    ExpectValues<eTRIGGER_STATE>("eTRIGGER_STATE",
        Sequence({"None", "SpeedLimiter", "Horn", "HornGateClose", "DirectionChangeEnable",
                  "StationStop", "DirectionChangeDisable", "AITrainStart", "AICarStart",
                  "TrainSignalAlert", "TrainSignalAlertExit", "LeftTrainStationTrigger",
                  "RightTrainStationTrigger", "StaticCameraEntry", "StaticCameraExit",
                  "TunnelStaticCameraEntry", "TunnelStaticCameraExit", "AICharacterStart",
                  "MenuCameraChanger", "SnowEffectOn", "SnowEffectOff", "RainEffectOn",
                  "RainEffectOff", "TrainSignalAlertMP", "TrainSignalAlertExitMP"}));
    ExpectValues<e_TRAIN_SIGNAL>("e_TRAIN_SIGNAL", Sequence({"Red", "Green", "Yellow"}));
    ExpectValues<eDIRECTION_TO_CHANGE>("eDIRECTION_TO_CHANGE", Sequence({"None", "Left", "Right"}));
    ExpectValues<e_INSTRUCTION_STATE>("e_INSTRUCTION_STATE",
        Sequence({"NoInstruction", "Accelration", "Break", "CameraButton", "CameraFreeHandMode",
                  "CameraDriverMode", "Horn", "ChangeDirection_Left", "ChangeDirection_Right",
                  "Speed", "XpPoints", "TimeForLevels", "SpeedLimit", "ChangeDirection",
                  "Signals", "Reverse"}));
    ExpectValues<e_INSTRUCTION_TRIGGER>("e_INSTRUCTION_TRIGGER",
        Sequence({"SpeedTrigger", "ChangeDirectionLeft_Trigger", "ChangeDirectionRight_Trigger",
                  "HornTrigger", "StationStopTrigger", "AITrainSignalTrigger", "NoTrigger"}));
    // The numbers jump from 2 to 7, so the pairs are written out; Sequence would have made
    // MoreGames 3.
    ExpectValues<eBUTTON_CALL_STATE>("eBUTTON_CALL_STATE",
        {{0, "None"}, {1, "SignIn"}, {2, "SignOut"}, {7, "MoreGames"}, {8, "ShareIt"},
         {9, "ShowLeaderboard"}, {10, "ShowAchievement"}, {11, "SubmitScore"},
         {12, "SubmitAchievement"}, {13, "Rateit"}, {14, "ShowFullScreenAds"},
         {15, "ShowPopUpAds"}, {16, "Exit"}});
    ExpectValues<eADS_STATE>("eADS_STATE",
        Sequence({"None", "Menu", "GamePlay", "LevelComplete", "LevelFailed", "Instruction"}));

    // Gives 31 pairs: None at 0, then Achievement1 to Achievement30, with the number equal to the
    // suffix and no zero padding.
    Expected achievements{{0, "None"}};
    for (int i = 1; i <= 30; ++i) achievements.emplace_back(i, "Achievement" + std::to_string(i));
    ExpectValues<eACHIEVEMENTS_STATE>("eACHIEVEMENTS_STATE", achievements);

    ExpectValues<eACHIEVEMENTSTAG>("eACHIEVEMENTSTAG",
        Sequence({"Unlock_Level_6", "Unlock_Level_11", "Unlock_Level_16", "Unlock_Level_21",
                  "Unlock_Level_26", "Unlock_Level_31", "Unlock_AllTrains",
                  "Complete_All_Levels_With_3_Stars", "Collect_50_Stars", "Collect_100_Stars"}));
    // There is no value 3: Shop follows at 4, which again rules out Sequence.
    ExpectValues<e_POPUP_STATE>("e_POPUP_STATE",
        {{0, "Levels"}, {1, "LevelDetails"}, {2, "UnlockUsingStarsPopUp"}, {4, "Shop"},
         {5, "ratepop"}, {6, "None"}});
    // A separate enumeration from eGAME_STATE with its own numbering: INGAME is 6 here, GamePlay
    // is 4 there, so a stored number means nothing without its type.
    ExpectValues<GAME_STATE>("GAME_STATE",
        Sequence({"MAIN_MENU", "LOADING_PAGE", "STORE_PAGE", "SETTINGS_PAGE", "TRAIN_SELECTION",
                  "MODE_SELECTION", "INGAME", "PAUSE_PAGE", "LEVEL_FAIL", "LEVEL_COMPLETE"}));
}

TEST(GameEnumerations, ServiceNumbersAndNamesAreFixed) {
    ExpectValues<ADS>("ADS",
        Sequence({"VELMORA", "ENGINEADS", "ADMOB", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN",
                  "NONE", "LOADING", "NEWREQUEST"}));
    ExpectValues<ADSHOWINGTYPE>("ADSHOWINGTYPE",
        Sequence({"NORMAL", "ROTATIONAL", "BACKUP_ROTATIONAL"}));
    ExpectValues<RewardType_Velmora>("RewardType_Velmora",
        Sequence({"None", "Coins", "DoubleReward", "WatchToResume"}));
    ExpectValues<NativeShare>("NativeShare",
        Sequence({"FACEBOOK", "TWITTER", "WHATSAPP", "INSTAGRAM", "COMMON"}));
    // NONE closes this list at 6, so a zeroed value reads as EXITPAGE.
    ExpectValues<NativeDialogType>("NativeDialogType",
        Sequence({"EXITPAGE", "PROMOPAGE", "SHAREPOPUP", "RATEPOPUP", "UPDATEPOPUP", "WATCHVIDEO",
                  "NONE"}));
}
