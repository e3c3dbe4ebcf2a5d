#pragma once

#include <map>
#include <string>
#include <vector>

#include "models/SkyModel.h"
#include "models/TerrainModel.h"

namespace tl {

struct ThemeFile;

// What a theme looks like: its sky and light, its land, and what grows or stands on that land
// besides what the level itself places. Pure data, so it can be checked without drawing; made
// from the theme's file.
struct ThemeStyle {
    // Things the theme scatters over its land.
    enum class Shape { Broadleaf, Pine, SnowPine, Cactus, Bush, DryBush, Rock, Sandstone, SnowRock, Mesa };
    struct Scatter {
        Shape shape;
        float perKm;        // how many per kilometre of line on each side
        float nearest;      // metres from the line
        float farthest;
        float nearBias;     // above 1 crowds them towards the line
        bool clumps;        // grows in clumps (woods) rather than evenly
        float minScale, maxScale;
    };
    // What falls throughout the level.
    struct Weather {
        bool rain = false;  // snow otherwise
        int amount = 0;     // none when 0
        float haze = 1.0f;
    };

    std::string name;
    SkyModel::Look sky;
    TerrainModel::Look land;
    std::vector<Scatter> scatter;
    bool town = false;         // buildings and warehouses along the line
    bool sea = false;          // a sea on one side
    bool river = false;        // a river crossing with a bridge
    bool night = false;        // lit windows, platform lamps that light
    float streetLamps = 0.0f;  // spacing of street lamps along the line (0: none)
    Weather weather;
    glm::vec3 tunnelHill{0.33f, 0.51f, 0.22f};
    // A level's scenery kind drawn as another look in this theme.
    std::map<std::string, std::string> sceneryLooks;

    static ThemeStyle From(const ThemeFile& theme);
    // The look the level's scenery `kind` takes in this theme.
    const std::string& SceneryLook(const std::string& kind) const;
};

}  // namespace tl
