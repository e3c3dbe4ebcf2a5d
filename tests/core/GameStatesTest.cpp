/*
 * Checks how GameStates keeps one handler per state and picks it on a switch. RegisterStates fills
 * the map, SetCurrentStateTO moves the current state into previousState and puts the new state's
 * handler in _currentState, and running that handler is left to the caller.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/GameStates.h"

namespace {

// The registry is process-wide; every test leaves it as it found it.
class GameStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GameStates::States();
        current_ = GameStates::currentState;
        previous_ = GameStates::previousState;
        handler_ = GameStates::_currentState;
    }
    void TearDown() override {
        GameStates::States() = saved_;
        GameStates::currentState = current_;
        GameStates::previousState = previous_;
        GameStates::_currentState = handler_;
    }

private:
    std::map<GAME_STATE, GameStates::CurrentState> saved_;
    GAME_STATE current_{};
    GAME_STATE previous_{};
    GameStates::CurrentState handler_;
};

}  // namespace

TEST_F(GameStatesTest, FirstRegisteredHandlerIsKeptAndNotCalledOnSwitch) {
    // The first registration wins, so a handler left from earlier would keep both lambdas out and
    // the counts at 0.
    GameStates::States().erase(GAME_STATE::LEVEL_FAIL);
    int first = 0, second = 0;
    GameStates::RegisterStates(GAME_STATE::LEVEL_FAIL, [&] { ++first; });
    GameStates::RegisterStates(GAME_STATE::LEVEL_FAIL, [&] { ++second; });

    GameStates::SetCurrentStateTO(GAME_STATE::LEVEL_FAIL);
    EXPECT_EQ(first, 0) << "switching state must not run the handler";
    ASSERT_TRUE(GameStates::_currentState);
    GameStates::_currentState();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(GameStatesTest, SwitchToStateWithoutHandlerClearsHandlerAndRecordsPrevious) {
    GameStates::States().erase(GAME_STATE::PAUSE_PAGE);
    // If STORE_PAGE already has a handler, this one is ignored; either way the switch below finds
    // one, so the later empty handler is a real change.
    GameStates::RegisterStates(GAME_STATE::STORE_PAGE, [] {});
    GameStates::SetCurrentStateTO(GAME_STATE::STORE_PAGE);
    ASSERT_TRUE(GameStates::_currentState);

    GameStates::SetCurrentStateTO(GAME_STATE::PAUSE_PAGE);
    EXPECT_FALSE(GameStates::_currentState);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::PAUSE_PAGE);
    EXPECT_EQ(GameStates::previousState, GAME_STATE::STORE_PAGE);
}
