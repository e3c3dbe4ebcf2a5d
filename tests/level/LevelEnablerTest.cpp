/*
 * Checks how LevelEnabler sets up a level in two stages: creating the component resets its static
 * run state and logs the mode, and the first tick looks up the pop-ups by object name and marks
 * the scene as GamePlay. The state under test is largely static, so the fixture saves the globals
 * before a test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include "core/GlobalVariables.h"
#include "level/LevelEnabler.h"
#include "widgets/ButtonAnims.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class LevelEnablerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedLevel = GlobalVariables::iCurrentLevel;
        savedEndless = GlobalVariables::isEndlessMode;
        savedScene = GlobalVariables::mCurrentScene;
    }
    void TearDown() override {
        GlobalVariables::iCurrentLevel = savedLevel;
        GlobalVariables::isEndlessMode = savedEndless;
        GlobalVariables::mCurrentScene = savedScene;
        // These statics outlive the component, so a test that leaves the train in reverse would
        // otherwise hand that on to the next one.
        LevelEnabler::TrainDirection = 1;
        LevelEnabler::ReverseDone = false;
        EngineTest::TearDown();
    }
    int savedLevel = 1;
    bool savedEndless = false;
    eCURRENT_SCENE savedScene{};
};

TEST_F(LevelEnablerTest, CreationStartsTheLevelGoingForward) {
    // A reverse run interrupted by leaving the previous level.
    LevelEnabler::TrainDirection = -1;
    LevelEnabler::ReverseDone = true;
    LevelEnabler::SharedDone = true;
    GlobalVariables::iCurrentLevel = 12;
    auto* e = tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    EXPECT_EQ(LevelEnabler::TrainDirection, 1);
    EXPECT_FALSE(LevelEnabler::ReverseDone);
    EXPECT_FALSE(LevelEnabler::SharedDone);
    EXPECT_EQ(LevelEnabler::mee.get(), e);
    EXPECT_TRUE(Logged("Level :12"));

    // The same creation step logs the mode instead of the level number once the endless flag is
    // set, so the flag must be set before the component is added.
    GlobalVariables::isEndlessMode = true;
    tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    EXPECT_TRUE(Logged("Endless Mode"));
}

TEST_F(LevelEnablerTest, FirstTickFindsThePopUpsAndMarksTheSceneAsPlay) {
    for (const char* name : {"LevelComplete", "LevelFailed", "PausePopUp", "ExitCanvas"})
        tl::GameObject::Create(name)->AddComponent<ButtonAnims>();
    tl::GameObject* controls = tl::GameObject::Create("GamePlayUICanvas");
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
    auto* e = tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    // Creation alone leaves the reference empty; the lookup waits for the first tick, by which
    // time the scene's other objects exist.
    EXPECT_FALSE(e->_LevelComplete);
    Frames(1);
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::GamePlay);
    ASSERT_TRUE(e->_LevelComplete);
    EXPECT_EQ(e->_LevelComplete->gameObject()->name, "LevelComplete");
    EXPECT_EQ(e->_LevelFailed->gameObject()->name, "LevelFailed");
    EXPECT_EQ(e->_Pause->gameObject()->name, "PausePopUp");
    EXPECT_EQ(e->_ExitPopUp->gameObject()->name, "ExitCanvas");
    EXPECT_EQ(e->_GamePlayUI.get(), controls);
}

TEST_F(LevelEnablerTest, AMissingPopUpIsLoggedAndLeftEmpty) {
    // No pop-up objects are created here, so the lookup by name fails, and the tick must survive
    // that with an empty reference and a log line.
    auto* e = tl::GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
    Frames(1);
    EXPECT_FALSE(e->_Pause);
    EXPECT_TRUE(Logged("LevelEnabler: no pop-up named PausePopUp"));
}

}  // namespace
