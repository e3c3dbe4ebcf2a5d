#pragma once

#include <string>
#include <vector>

namespace tl {

// The names a theme file may use; anything else is refused.
struct ThemeKinds {
    // The shapes a theme can scatter over its land.
    static const std::vector<std::string>& ScatterShapes();
    // The looks a level's scenery can take in a theme: the scenery kinds and their themed
    // variants.
    static const std::vector<std::string>& SceneryLooks();
    static const std::vector<std::string>& WeatherKinds();
};

}  // namespace tl
