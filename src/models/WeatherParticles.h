#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace tl {

class Mesh;

// Falling snow or rain around the camera: a few hundred flakes or streaks in a box that
// follows the camera, moved on the CPU every frame and drawn as one small mesh of single
// triangles (no full-screen layer). While it is switched on the air is a little hazier.
class WeatherParticles : public Component {
public:
    enum class Kind { Snow, Rain };
    // Where nothing falls: a stretch of line under cover (a tunnel's bore), as a segment
    // with a radius, up to a height.
    struct Shelter {
        glm::vec3 from, to;
        float radius = 6.0f;
        float top = 8.0f;
    };

    // The particles as a child "Particles" of `owner`, which switches them on and off.
    static WeatherParticles* Attach(GameObject* owner, Kind kind, int count, float fogBoost);

    Kind kind = Kind::Snow;
    int count = 200;
    float fogBoost = 1.4f;  // the fog's density is multiplied by this while it falls
    std::vector<Shelter> shelters;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Moves every particle on by `dt` seconds around a camera at `eye` looking along
    // `forward`, and rebuilds the mesh.
    void Step(float dt, glm::vec3 eye, glm::vec3 forward);

private:
    void Seed(glm::vec3 eye);
    glm::vec3 Half() const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::vec3> positions_;
    std::vector<float> phases_;
    bool seeded_ = false;
    float time_ = 0.0f;
};

}  // namespace tl
