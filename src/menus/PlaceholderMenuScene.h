#pragma once

// Registers the menu scene "GameUI" with a stand-in until the real menus land: a title, and
// a "Play" button that loads the current career level ("Level" + GlobalVariables::iCurrentLevel)
// when that level is registered. Leaves an already registered "GameUI" alone.
void RegisterPlaceholderMenuScene();
