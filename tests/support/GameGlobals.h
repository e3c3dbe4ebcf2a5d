#pragma once

// The game's cross-scene values as they stand when the process starts. ctest runs each test
// in a process of its own, where these values are fresh; in one process shared by many tests
// a test would otherwise start from whatever the test before it left (the last level it
// loaded, the scene it was in, the train it picked).
namespace test_support {

// Takes note of the starting values; call once before the first test runs.
void RememberStartingGlobals();
// Puts GlobalVariables and GameStates back to the values noted at the start, and forgets the
// scenes registered since.
void ResetGameGlobals();

}  // namespace test_support
