/*
 * Checks the text paths through which the Inspector reads and writes LevelData, LevelManager and
 * LevelEnabler. The fixture registers the paths, and tests that need live objects then load the
 * shipped Level1, whose authored values are the expected numbers. Instance fields resolve through
 * the loaded level's components, while a static field can be read without any level.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/levels/LevelScenes.h"
#include "level/LevelInspectorPaths.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using tl::Inspector;

class LevelInspectorPathsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene manager's state is global, so it is reset on both sides of a test to keep a
        // loaded level from reaching the next one.
        tl::SceneManager::ResetState();
        RegisterLevelInspectorPaths();
    }
    void TearDown() override {
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
    }
    void LoadLevel1() {
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels", {});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level1"));
        // LevelEnabler finds its pop-ups at its first tick, so without this frame _LevelComplete
        // would still be empty when read.
        Frames(1);
    }
    // A failed read is recorded with its path and error but does not end the test, so one run can
    // report several broken paths.
    json Get(const std::string& path) {
        auto r = Inspector::Get(path);
        EXPECT_TRUE(r.ok) << path << ": " << r.error;
        return r.value;
    }
};

TEST_F(LevelInspectorPathsTest, EveryFieldOfTheLevelRecordsIsReadable) {
    LoadLevel1();
    for (const char* prefix : {"LevelData.", "LevelManager.", "LevelEnabler."}) {
        const auto paths = Inspector::Paths(prefix);
        EXPECT_FALSE(paths.empty()) << prefix;
        // The value is dropped on purpose: the expectation inside Get is the check.
        for (const std::string& path : paths) Get(path);
    }
    EXPECT_EQ(Get("LevelData.mi_CoinReward2"), 850);
    EXPECT_EQ(Get("LevelData.mi_XPRequired2"), 1020);
    EXPECT_EQ(Get("LevelData._levelInfo")[0]["_LevelStop"], 2);
    // An index can be part of the path, as here, or be applied to the returned JSON array, as in
    // the line before; both must reach the same record.
    EXPECT_EQ(Get("LevelData._levelInfo[0]._LevelSec"), 360);
    const json stations = Get("LevelManager._stationCharacterInfo");
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0]["_StationTrigger"]["name"], "StationStop");
    EXPECT_EQ(stations[0]["_StationTrigger"]["enabled"], true);
    EXPECT_EQ(stations[0]["_StationStopPoint"]["active"], true);
    EXPECT_EQ(stations[1]["_characterInStation"].size(), 0u);
    EXPECT_EQ(Get("LevelManager._characterInStation").size(), 4u);
    EXPECT_EQ(Get("LevelManager._Characters")[1]["isLeftSide"], true);
    EXPECT_EQ(Get("LevelEnabler.TrainDirection"), 1);
    EXPECT_EQ(Get("LevelEnabler._LevelComplete")["name"], "LevelComplete");
    EXPECT_EQ(Get("LevelEnabler._RatePopUp")["name"], "RatePopUp");
    EXPECT_EQ(Get("LevelEnabler.LevelName"), "Maple Valley");
    // A reference that is not set reads successfully as null, unlike a field whose component does
    // not exist, which fails to read.
    EXPECT_TRUE(Get("LevelEnabler.Ui_manager").is_null());
}

TEST_F(LevelInspectorPathsTest, TestsCanSetTheStopCount) {
    LoadLevel1();
    EXPECT_TRUE(Inspector::Set("LevelData._levelInfo[0]._LevelStop", 1).ok);
    EXPECT_EQ(Get("LevelData._levelInfo")[0]["_LevelStop"], 1);
    // Writing the whole array goes through JSON conversion of its records, so a value of the wrong
    // type, such as the text below, must be refused.
    EXPECT_TRUE(Inspector::Set("LevelData._levelInfo", json::parse(R"([{"_LevelStop": 5}])")).ok);
    EXPECT_EQ(Get("LevelData._levelInfo[0]._LevelStop"), 5);
    EXPECT_FALSE(Inspector::Set("LevelData._levelInfo", json::parse(R"([{"_LevelStop": "x"}])")).ok);
    EXPECT_FALSE(Inspector::Set("LevelEnabler.TrainDirection", 0.5).ok);
}

TEST_F(LevelInspectorPathsTest, WithoutALevelTheInstanceFieldsHaveNoValue) {
    // SetUp has already registered the paths, so these reads fail for want of an instance and not
    // because the path is unknown.
    EXPECT_FALSE(Inspector::Get("LevelData.mi_CoinReward1").ok);
    EXPECT_FALSE(Inspector::Get("LevelManager._Characters").ok);
    EXPECT_TRUE(Inspector::Get("LevelEnabler.TrainDirection").ok);  // a static
}

}  // namespace
