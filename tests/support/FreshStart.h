#pragma once

// What a test finds when its process starts. ctest runs each test in a process of its own,
// where the game's cross-scene values, its registered scenes and its stored preferences are
// fresh; in one process shared by many tests a test would otherwise start from whatever the
// test before it left (the last level it loaded, the scenes it registered, the keys it wrote).
namespace test_support {

// Takes note of the starting values and of the default preference store; call once before the
// first test runs.
void RememberTheStart();
// Puts GlobalVariables and GameStates back to the values noted at the start, forgets the
// scenes registered since, closes the preference store and empties the default data folder.
void StartAfresh();

}  // namespace test_support
