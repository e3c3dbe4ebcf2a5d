#pragma once

namespace tl {

// Builds the menu scene "GameUI": the showcase train in its scenery, and over it the pages
// (main 0, settings 1, store 2, mode selection 3, multiplayer selection 4), the exit pop-up,
// the keyboard's focus frame and the fade from the loading screen.
void BuildGameUIScene();

}  // namespace tl
