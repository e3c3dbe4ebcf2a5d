#pragma once

#include <string>
#include <vector>

namespace tl {

// The names a level file may use for looks and kinds; anything else is refused, so a typo
// never turns into an invisible object. Themes are not listed here: a level may use any theme
// the game has loaded (ThemeCatalog).
struct LevelKinds {
    static const std::vector<std::string>& TrackStyles();
    static const std::vector<std::string>& Scenery();
    static const std::vector<std::string>& Vehicles();
    static const std::vector<std::string>& TrainLooks();
    // What a waiting passenger does: the figure's animation flags.
    static const std::vector<std::string>& Poses();
    // How many passenger figures there are (figure numbers run from 0).
    static constexpr int kFigureCount = 8;
};

}  // namespace tl
