#include "level/LevelEnabler.h"

// The level-scene dispatcher's table comes with the level controller's controls; until then
// every name does nothing, as names outside the table always do.
void LevelEnabler::OnButtonClick(const std::string& name) {}
