/*
 * Turns a parsed theme into the plain values that the sky, the land and its dressing work from.
 * From copies the theme across, changing shape names to enum values, and a section the theme
 * leaves out keeps the defaults of the style. SceneryLook then answers from the map that From
 * filled.
 */
#include "models/ThemeStyle.h"

#include "data/themes/ThemeFile.h"

namespace tl {

namespace {

ThemeStyle::Shape ShapeNamed(const std::string& name) {
    using S = ThemeStyle::Shape;
    // The theme reader admits only the names ThemeKinds lists.
    if (name == "pine") return S::Pine;
    if (name == "snowpine") return S::SnowPine;
    if (name == "cactus") return S::Cactus;
    if (name == "bush") return S::Bush;
    if (name == "drybush") return S::DryBush;
    if (name == "rock") return S::Rock;
    if (name == "sandstone") return S::Sandstone;
    if (name == "snowrock") return S::SnowRock;
    if (name == "mesa") return S::Mesa;
    // A name not matched above becomes Broadleaf with no error, so a new shape needs its own line
    // here.
    return S::Broadleaf;
}

}  // namespace

ThemeStyle ThemeStyle::From(const ThemeFile& theme) {
    ThemeStyle t;
    t.name = theme.name;

    SkyModel::Look& sky = t.sky;
    sky.zenith = theme.sky.zenith;
    sky.horizon = theme.sky.horizon;
    sky.ground = theme.sky.ground;
    sky.stars = theme.sky.stars;
    sky.sunColor = theme.sun.colour;
    sky.sunIntensity = theme.sun.intensity;
    sky.sunAngles = {theme.sun.pitch, theme.sun.heading, 0.0f};
    sky.ambientSky = theme.ambient.sky;
    sky.ambientEquator = theme.ambient.equator;
    sky.ambientGround = theme.ambient.ground;
    sky.fogColor = theme.fog.colour;
    sky.fogDensity = theme.fog.density;

    TerrainModel::Look& land = t.land;
    land.grass = theme.land.grass;
    land.grassDark = theme.land.grassDark;
    land.grassDry = theme.land.grassDry;
    land.shoulder = theme.land.shoulder;
    land.hillHeight = theme.land.hillHeight;
    land.edgeHeight = theme.land.edgeHeight;
    if (theme.land.paving) {
        land.paved = theme.land.paving->colour;
        land.pavedWidth = theme.land.paving->width;
    }
    if (theme.land.far) {
        land.farFrom = theme.land.far->from;
        land.farColor = theme.land.far->colour;
    }
    if (theme.sea) {
        t.sea = true;
        // ThemeDressing::Prepare changes the style to settle the side, so it has to run before the
        // land is built.
        land.seaSide = 1.0f;  // the side is chosen per level, where the level has least
        land.shoreFrom = theme.sea->shoreFrom;
        land.sand = theme.sea->sand;
    }
    t.river = land.river = theme.river;
    t.tunnelHill = theme.land.tunnelHill;

    // The braces fill Scatter by position: two swapped floats would still compile.
    for (const ThemeFile::Scatter& s : theme.scatter)
        t.scatter.push_back({ShapeNamed(s.shape), s.perKm, s.nearest, s.farthest, s.nearBias, s.clumps, s.minScale, s.maxScale});
    t.town = theme.town;
    t.night = theme.night;
    t.streetLamps = theme.streetLamps;
    // A kind other than "rain" means snow; with no weather the amount stays 0 and nothing falls.
    if (theme.weather) t.weather = {theme.weather->kind == "rain", theme.weather->amount, theme.weather->haze};
    t.sceneryLooks = theme.sceneryLooks;
    return t;
}

// The result refers to the map's string or to `kind` itself, so a temporary passed as `kind` must
// not be outlived by it.
const std::string& ThemeStyle::SceneryLook(const std::string& kind) const {
    auto it = sceneryLooks.find(kind);
    return it == sceneryLooks.end() ? kind : it->second;
}

}  // namespace tl
