#pragma once

#include <string>
#include <vector>

#include "models/SkyModel.h"
#include "models/TerrainModel.h"

namespace tl {

// What a theme looks like: its sky and light, its land, and what grows or stands on that land
// besides what the level itself places. Pure data, so it can be checked without drawing.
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

    std::string name;
    SkyModel::Look sky;
    TerrainModel::Look land;
    std::vector<Scatter> scatter;
    bool town = false;         // buildings and warehouses along the line
    bool sea = false;          // a sea on one side
    bool river = false;        // a river crossing with a bridge
    bool night = false;        // lit windows, platform lamps that light
    int snowfall = 0;          // flakes always falling (besides the level's snow zones)
    glm::vec3 tunnelHill{0.33f, 0.51f, 0.22f};

    static ThemeStyle For(const std::string& theme);
    static const std::vector<std::string>& Names();
};

}  // namespace tl
