#pragma once

namespace tl {

// Tells the race's components how to reach the level around them (RaceLevel): the level
// controller, the trains' motion models, the signals and the progress bar of the scene that
// is loaded. Safe to call more than once.
void ProvideRaceLevel();

}  // namespace tl
