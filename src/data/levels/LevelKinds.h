#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tl {

// The names a level file may use for looks and kinds; anything else is refused, so a typo
// never turns into an invisible object.
struct LevelKinds {
    static const std::vector<std::string>& Themes();
    static const std::vector<std::string>& TrackStyles();
    static const std::vector<std::string>& Scenery();
    static const std::vector<std::string>& Vehicles();
    static const std::vector<std::string>& TrainLooks();
    // What a waiting passenger does: the figure's animation flags.
    static const std::vector<std::string>& Poses();
    // How many passenger figures there are (figure numbers run from 0).
    static constexpr int kFigureCount = 8;

    static bool Contains(const std::vector<std::string>& names, std::string_view name);
    // "a, b or c", for messages.
    static std::string Describe(const std::vector<std::string>& names);
};

}  // namespace tl
