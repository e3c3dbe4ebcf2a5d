#pragma once

namespace tl {

// Registers "LevelSelectionPage": the strip of the career's 30 level buttons (built from the
// registered level scenes: a level without one shows "coming soon"), the gate markers, the
// level page, the details pop-up and the gate pop-up.
void RegisterLevelSelectionScene();

}  // namespace tl
