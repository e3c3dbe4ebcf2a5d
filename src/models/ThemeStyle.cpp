#include "models/ThemeStyle.h"

#include "models/Palette.h"

namespace tl {

const std::vector<std::string>& ThemeStyle::Names() {
    static const std::vector<std::string> names{"plains", "hills", "desert", "snow", "city", "forest", "coast", "river", "night"};
    return names;
}

ThemeStyle ThemeStyle::For(const std::string& theme) {
    using S = Shape;
    ThemeStyle t;
    t.name = theme;
    t.sky = SkyModel::ClearDay();
    t.land = TerrainModel::Plains();
    t.tunnelHill = palette::kGrassDark;
    if (theme == "hills") {
        // Taller rolling land and woods on it.
        t.land.hillHeight = 22.0f;
        t.land.edgeHeight = 65.0f;
        t.land.farFrom = 150.0f;
        t.land.farColor = palette::kGrassDark * 0.85f;
        t.scatter = {{S::Broadleaf, 70.0f, 14.0f, 170.0f, 1.3f, true, 0.8f, 1.5f},
                     {S::Pine, 45.0f, 14.0f, 170.0f, 1.3f, true, 0.8f, 1.4f},
                     {S::Bush, 30.0f, 10.0f, 60.0f, 1.0f, false, 0.7f, 1.2f},
                     {S::Rock, 8.0f, 12.0f, 120.0f, 1.0f, false, 0.6f, 1.6f}};
    } else if (theme == "desert") {
        // Sand, rock and a warm, low sun.
        t.land.grass = palette::kSand;
        t.land.grassDark = palette::kSandDark;
        t.land.grassDry = glm::vec3(0.90f, 0.80f, 0.60f);
        t.land.shoulder = glm::vec3(0.68f, 0.55f, 0.40f);
        t.land.hillHeight = 9.0f;
        t.land.edgeHeight = 38.0f;
        t.land.farFrom = 120.0f;
        t.land.farColor = palette::kSandstone * 1.1f;
        t.sky.zenith = {0.34f, 0.56f, 0.84f};
        t.sky.horizon = {0.96f, 0.86f, 0.70f};
        t.sky.ground = {0.72f, 0.60f, 0.44f};
        t.sky.sunColor = {1.0f, 0.88f, 0.66f};
        t.sky.sunIntensity = 1.1f;
        t.sky.sunAngles = {30.0f, 60.0f, 0.0f};
        t.sky.ambientSky = {0.52f, 0.50f, 0.50f};
        t.sky.ambientEquator = {0.50f, 0.44f, 0.36f};
        t.sky.ambientGround = {0.40f, 0.32f, 0.24f};
        t.sky.fogColor = {0.93f, 0.85f, 0.72f};
        t.sky.fogDensity = 0.0021f;
        t.tunnelHill = palette::kSandstone;
        t.scatter = {{S::Cactus, 26.0f, 11.0f, 90.0f, 1.0f, false, 0.8f, 1.5f},
                     {S::DryBush, 45.0f, 9.0f, 90.0f, 1.2f, false, 0.7f, 1.3f},
                     {S::Sandstone, 30.0f, 12.0f, 150.0f, 1.0f, false, 0.6f, 2.2f},
                     {S::Mesa, 5.0f, 170.0f, 300.0f, 1.0f, false, 0.8f, 1.4f}};
    } else if (theme == "snow") {
        // White land, snow on the pines, a cold light and snow in the air.
        t.land.grass = palette::kSnow;
        t.land.grassDark = palette::kSnowShade;
        t.land.grassDry = glm::vec3(0.97f, 0.97f, 0.99f);
        t.land.shoulder = {0.62f, 0.60f, 0.58f};
        t.land.hillHeight = 12.0f;
        t.land.edgeHeight = 50.0f;
        t.sky.zenith = {0.50f, 0.60f, 0.74f};
        t.sky.horizon = {0.84f, 0.87f, 0.92f};
        t.sky.ground = {0.80f, 0.82f, 0.86f};
        t.sky.sunColor = {0.82f, 0.88f, 1.0f};
        t.sky.sunIntensity = 0.85f;
        t.sky.ambientSky = {0.50f, 0.56f, 0.68f};
        t.sky.ambientEquator = {0.46f, 0.49f, 0.55f};
        t.sky.ambientGround = {0.42f, 0.44f, 0.48f};
        t.sky.fogColor = {0.84f, 0.87f, 0.92f};
        t.sky.fogDensity = 0.0035f;
        t.snowfall = 140;
        t.tunnelHill = palette::kSnowShade;
        t.scatter = {{S::SnowPine, 110.0f, 12.0f, 160.0f, 1.3f, true, 0.8f, 1.5f},
                     {S::SnowRock, 10.0f, 12.0f, 120.0f, 1.0f, false, 0.6f, 1.6f}};
    } else if (theme == "city") {
        // Paved ground along the line, buildings and warehouses beside it.
        t.land.grass = {0.46f, 0.54f, 0.38f};
        t.land.grassDark = {0.40f, 0.47f, 0.33f};
        t.land.grassDry = {0.55f, 0.56f, 0.42f};
        t.land.shoulder = palette::kConcreteDark;
        t.land.paved = palette::kPaving;
        t.land.pavedWidth = 40.0f;
        t.land.hillHeight = 3.0f;
        t.sky.horizon = {0.80f, 0.84f, 0.88f};
        t.sky.fogColor = {0.78f, 0.81f, 0.85f};
        t.sky.fogDensity = 0.0028f;
        t.town = true;
        t.scatter = {{S::Broadleaf, 10.0f, 95.0f, 160.0f, 1.0f, false, 0.8f, 1.2f}};
    } else if (theme == "forest") {
        // Dense woods close to the line; the far hills wooded too.
        t.land.grassDark = palette::kGrassDark * 0.85f;
        t.land.hillHeight = 14.0f;
        t.land.edgeHeight = 45.0f;
        t.land.farFrom = 80.0f;
        t.land.farColor = palette::kFoliage * 0.8f;
        t.sky.fogColor = {0.70f, 0.80f, 0.80f};
        t.sky.fogDensity = 0.003f;
        t.scatter = {{S::Pine, 320.0f, 10.0f, 110.0f, 1.6f, false, 0.8f, 1.5f},
                     {S::Broadleaf, 110.0f, 11.0f, 110.0f, 1.6f, false, 0.8f, 1.4f},
                     {S::Bush, 40.0f, 9.0f, 40.0f, 1.0f, false, 0.7f, 1.2f}};
    } else if (theme == "coast") {
        // The sea along one side, a beach before it.
        t.land.seaSide = 1.0f;  // the side is chosen per level, where the level has least
        t.land.shoreFrom = 34.0f;
        t.land.sand = palette::kSand;
        t.sea = true;
        t.sky.zenith = {0.22f, 0.50f, 0.88f};
        t.sky.horizon = {0.74f, 0.86f, 0.96f};
        t.sky.fogColor = {0.74f, 0.85f, 0.94f};
        t.scatter = {{S::Pine, 30.0f, 14.0f, 150.0f, 1.0f, true, 0.8f, 1.3f},
                     {S::Bush, 40.0f, 9.0f, 60.0f, 1.0f, false, 0.7f, 1.2f},
                     {S::Rock, 14.0f, 10.0f, 60.0f, 1.0f, false, 0.6f, 1.6f}};
    } else if (theme == "river") {
        // A river crossing the line under a bridge, trees along the water.
        t.river = true;
        t.land.river = true;
        t.scatter = {{S::Broadleaf, 55.0f, 14.0f, 150.0f, 1.2f, true, 0.8f, 1.4f},
                     {S::Bush, 35.0f, 9.0f, 60.0f, 1.0f, false, 0.7f, 1.2f}};
    } else if (theme == "night") {
        // Dark sky with stars; lamps and windows glow, the head lamps light the way.
        t.sky.zenith = {0.015f, 0.025f, 0.07f};
        t.sky.horizon = {0.07f, 0.10f, 0.19f};
        t.sky.ground = {0.03f, 0.04f, 0.05f};
        t.sky.sunColor = {0.50f, 0.58f, 0.85f};
        t.sky.sunIntensity = 0.30f;
        t.sky.ambientSky = {0.09f, 0.11f, 0.18f};
        t.sky.ambientEquator = {0.07f, 0.08f, 0.12f};
        t.sky.ambientGround = {0.04f, 0.04f, 0.05f};
        t.sky.fogColor = {0.05f, 0.07f, 0.12f};
        t.sky.fogDensity = 0.0019f;
        t.sky.stars = 260;
        t.night = true;
        t.scatter = {{S::Broadleaf, 25.0f, 14.0f, 150.0f, 1.0f, true, 0.8f, 1.4f},
                     {S::Pine, 20.0f, 14.0f, 150.0f, 1.0f, true, 0.8f, 1.4f}};
    }
    return t;
}

}  // namespace tl
