#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

// A theme as read from assets/themes/<name>.json: the sky, light and haze of a level, its
// land, what the theme scatters over that land, and its weather. Plain values; the models
// turn them into a world. Colours are red, green and blue from 0 to 1. docs/themes.md
// describes every field.
struct ThemeFile {
    std::string name;  // the file's name without ".json"; levels name their theme by it
    // An image beside the theme file that shows the theme (for choosing a level).
    std::optional<std::string> picture;

    struct Sky {
        glm::vec3 zenith{0.0f}, horizon{0.0f}, ground{0.0f};
        int stars = 0;  // a starry night: this many stars
    } sky;
    struct Sun {
        glm::vec3 colour{0.0f};
        float intensity = 1.0f;
        float pitch = 38.0f;    // degrees down from level
        float heading = 68.0f;  // degrees about the vertical
    } sun;
    struct Ambient {
        glm::vec3 sky{0.0f}, equator{0.0f}, ground{0.0f};
    } ambient;
    struct Fog {
        glm::vec3 colour{0.0f};
        float density = 0.0f;  // exponential-squared haze per metre
    } fog;

    struct Land {
        glm::vec3 grass{0.0f}, grassDark{0.0f}, grassDry{0.0f};
        glm::vec3 shoulder{0.0f};  // the worn strip beside the track bed
        float hillHeight = 0.0f;   // the rolling land beside the line
        float edgeHeight = 0.0f;   // the hills at the land's edges
        glm::vec3 tunnelHill{0.0f};
        // A paved apron either side of the line (towns).
        struct Paving {
            glm::vec3 colour{0.0f};
            float width = 0.0f;
        };
        std::optional<Paving> paving;
        // The far land takes one colour from this far out, so that beyond the trees' drawing
        // distance wooded hills still read as wooded.
        struct Far {
            float from = 0.0f;
            glm::vec3 colour{0.0f};
        };
        std::optional<Far> far;
    } land;

    // The sea along one side of the line (the side each level leaves emptiest), beyond a beach.
    struct Sea {
        float shoreFrom = 0.0f;  // metres from the line
        glm::vec3 sand{0.0f};
    };
    std::optional<Sea> sea;
    bool river = false;  // a river crossing the line under a bridge

    // Things the theme scatters over its land, besides what the level places.
    struct Scatter {
        std::string shape;  // one of ThemeKinds::ScatterShapes
        float perKm = 0.0f;     // per kilometre of line, on each side
        float nearest = 0.0f;   // metres from the line
        float farthest = 0.0f;
        float nearBias = 1.0f;  // above 1 crowds them towards the line
        bool clumps = false;    // in clumps (woods) rather than evenly
        float minScale = 1.0f, maxScale = 1.0f;
    };
    std::vector<Scatter> scatter;
    bool town = false;          // buildings and warehouses along the line
    float streetLamps = 0.0f;   // a street lamp this many metres apart along the line; 0: none
    bool night = false;         // lit windows, platform lamps that light the deck

    // What falls from the sky throughout the level (besides the level's own weather stretches).
    struct Weather {
        std::string kind;    // "snow" or "rain"
        int amount = 0;      // flakes or drops around the camera
        float haze = 1.0f;   // the haze thickens by this factor while it falls
    };
    std::optional<Weather> weather;

    // How the level's own scenery looks in this theme: a scenery kind drawn as another look
    // ("tree" as "snowpine" on snowy land).
    std::map<std::string, std::string> sceneryLooks;
};

}  // namespace tl
