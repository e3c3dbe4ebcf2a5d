#pragma once

#include <functional>
#include <map>

#include "core/GameEnumerations.h"

// A small registry of menu-state handlers. Switching state records where we came from and
// picks up the handler registered for the new state; it never runs the handler itself.
class GameStates {
public:
    using CurrentState = std::function<void()>;

    GameStates() = delete;

    static inline GAME_STATE currentState = GAME_STATE::MAIN_MENU;
    static inline GAME_STATE previousState = GAME_STATE::MAIN_MENU;
    static inline GAME_STATE SetToCurrentState = GAME_STATE::MAIN_MENU;
    // The handler of the current state; empty when that state has none.
    static inline CurrentState _currentState;

    // Handlers by state, created empty on first use (so registering from any start-up
    // code is safe whatever order things are initialised in).
    static std::map<GAME_STATE, CurrentState>& States();

    // Adds the handler unless the state already has one; the first registration wins.
    static void RegisterStates(GAME_STATE state, CurrentState handler);
    static void SetCurrentStateTO(GAME_STATE state);
};
