/*
 * Holds the lists of names that theme files are checked against, each built on first use and then
 * shared by reference.
 */
#include "data/themes/ThemeKinds.h"

#include "data/levels/LevelKinds.h"

namespace tl {

const std::vector<std::string>& ThemeKinds::ScatterShapes() {
    static const std::vector<std::string> names{"broadleaf", "pine", "snowpine", "cactus", "bush",
                                                "drybush", "rock", "sandstone", "snowrock", "mesa"};
    return names;
}

// Starts from a copy of the level scenery kinds, so a kind added there becomes a look here without
// an edit.
const std::vector<std::string>& ThemeKinds::SceneryLooks() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = LevelKinds::Scenery();
        for (const char* variant : {"snowpine", "snowrock", "drybush", "sandstone"}) out.emplace_back(variant);
        return out;
    }();
    return names;
}

const std::vector<std::string>& ThemeKinds::WeatherKinds() {
    static const std::vector<std::string> names{"snow", "rain"};
    return names;
}

}  // namespace tl
