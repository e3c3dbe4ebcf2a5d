/*
 * Reads and writes progress values through the inspector's text paths and compares the answers
 * with the objects and the preference store behind them. The paths are registered in each set-up
 * and give a value only once the owning GameManager or GameDataHandler exists. The GameData paths
 * need one thing more, because the handler has no record until its first frame. A refused write to
 * the balance must leave the old value in place.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "progress/GameManager.h"
#include "progress/ProgressInspectorPaths.h"
#include "progress/ProgressTestSupport.h"

namespace {

using nlohmann::json;
using tl::Inspector;

class ProgressInspectorPathsTest : public progress_test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        RegisterProgressInspectorPaths();
    }
};

TEST_F(ProgressInspectorPathsTest, PathsAnswerNoValueUntilTheirOwnersExist) {
    for (const char* path : {"GameManager.TRAINS", "GameManager.totalCoins", "GameDataHandler.GameData",
                             "GameData.isRated"}) {
        // The error text is checked too, so that a path without an owner can be told from other
        // kinds of failure.
        const auto r = Inspector::Get(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_NE(r.error.find("no live instance"), std::string::npos) << path << ": " << r.error;
    }
}

TEST_F(ProgressInspectorPathsTest, ReadsTheStoreAndWritesTheBalanceThroughToIt) {
    GameManager::EnsureCreated();
    EXPECT_EQ(Inspector::Get("GameManager.TRAINS").value,
              json::array({"1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(Inspector::Get("GameManager.allTrainIDs").value, "1#0#0#0#0#0#0#0#0#0");
    EXPECT_EQ(Inspector::Get("GameManager.isCharaterAnimationEnable").value, false);
    EXPECT_EQ(Inspector::Get("GameManager.totalCoins").value, 2500);

    EXPECT_TRUE(Inspector::Set("GameManager.totalCoins", 40).ok);
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 40);
    // Coins are whole numbers, so 1.5 is refused rather than cut to 1; the balance still reads 40
    // below.
    EXPECT_FALSE(Inspector::Set("GameManager.totalCoins", 1.5).ok);
    EXPECT_FALSE(Inspector::Set("GameManager.TRAINS", json::array({"1"})).ok) << "the list changes only by unlocking";
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 40);
}

TEST_F(ProgressInspectorPathsTest, ReadsAndSetsTheSaveRecord) {
    auto* handler = tl::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>();
    // The path is set before the first frame, because the record comes into being during that
    // frame.
    handler->localGameDataPath = (folder / "GameData.dat").string();
    EXPECT_EQ(Inspector::Get("GameDataHandler.GameData").value, nullptr);
    EXPECT_FALSE(Inspector::Get("GameData.isRated").ok);

    Frames(1);
    EXPECT_EQ(Inspector::Get("GameDataHandler.GameData").value,
              json::parse(R"({"isPromoCodeApplied":false,"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0})"));
    EXPECT_TRUE(Inspector::Set("GameData.isRated", true).ok);
    EXPECT_TRUE(Inspector::Set("GameData.miniMoregamesVersion", 6).ok);
    EXPECT_TRUE(handler->GameData->isRated);
    EXPECT_EQ(Inspector::Get("GameData.miniMoregamesVersion").value, 6);

    // The whole record is replaced, not merged: isRated, set to true above, is missing from the
    // new JSON and falls back to false.
    EXPECT_TRUE(Inspector::Set("GameDataHandler.GameData", json::parse(R"({"miniMoregames":["com.example.a"]})")).ok);
    EXPECT_EQ(Inspector::Get("GameData.miniMoregames").value, json::array({"com.example.a"}));
    EXPECT_FALSE(handler->GameData->isRated);
    EXPECT_FALSE(Inspector::Set("GameDataHandler.GameData", json::parse(R"({"isRated":"yes"})")).ok);
}

}  // namespace
