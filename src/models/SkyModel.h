#pragma once

#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// The light and air of a theme: the sky, the sun, the ambient light and the haze.
class SkyModel {
public:
    struct Look {
        glm::vec3 zenith, horizon, ground;
        glm::vec3 sunColor;
        float sunIntensity = 1.0f;
        glm::vec3 sunAngles{38.0f, 68.0f, 0.0f};  // pitch (down from level) and heading of the sunlight, degrees
        glm::vec3 ambientSky, ambientEquator, ambientGround;
        glm::vec3 fogColor;
        float fogDensity = 0.0025f;
        int stars = 0;  // a starry night: this many stars over the sky
    };
    static Look ClearDay();

    // Sets the active scene's sky, fog and ambient light, and creates the sun ("Directional Light").
    static GameObject* Apply(const Look& look);
    // The stars: small unlit triangles on a dome that moves with the camera, above the hills.
    static GameObject* Stars(int count, GameObject* parent = nullptr);
};

}  // namespace tl
