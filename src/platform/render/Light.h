#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace tl {

// A light source. One directional light is the sun (the scene's `RenderSettings::sun` when
// set, else the brightest enabled one); point and spot lights are lamps (the train's head
// lamps, station lights), and the renderer uses the nearest few of them.
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };
    static constexpr int kMaxLamps = 8;

    Light();
    explicit Light(Type t);
    ~Light() override;

    Type type = Type::Directional;
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    float range = 20.0f;      // point and spot: where the light has faded to nothing
    float spotAngle = 40.0f;  // spot: the full cone angle in degrees

    static std::vector<Light*> All();  // enabled lights on active objects, in creation order

private:
    friend class ComponentRegistry<Light>;
    std::size_t registryIndex_ = 0;
};

}  // namespace tl
