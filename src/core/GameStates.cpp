/*
 * Keeps handlers by state and, on a switch, copies the matching one out for callers to run.
 */
#include "core/GameStates.h"

#include <utility>

std::map<GAME_STATE, GameStates::CurrentState>& GameStates::States() {
    static std::map<GAME_STATE, CurrentState> states;
    return states;
}

void GameStates::RegisterStates(GAME_STATE state, CurrentState handler) {
    States().try_emplace(state, std::move(handler));
}

void GameStates::SetCurrentStateTO(GAME_STATE state) {
    // Must come before the overwrite; switching to the same state twice makes both equal.
    previousState = currentState;
    currentState = state;
    auto& states = States();
    auto it = states.find(state);
    _currentState = it != states.end() ? it->second : CurrentState{};
}
