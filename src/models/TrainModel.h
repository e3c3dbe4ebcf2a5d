#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// A passenger train: an engine and carriages. Each vehicle's origin is at rail-top height under
// its centre, front towards +Z. Wheelsets are child objects named "Wheelset 0".."Wheelset 3"
// (each turns about its own X axis), carriage doors are children named "Door L0", "Door R1"..,
// and the engine carries its lamps ("HeadLamps" glow and two spot lights "HeadLight L/R",
// switched off).
class TrainModel {
public:
    struct Livery {
        glm::vec3 body;
        glm::vec3 band;
        glm::vec3 roof;
        glm::vec3 nose;  // the engine's front panel
    };
    static Livery Classic();

    static constexpr float kEngineLength = 16.0f;
    static constexpr float kCarriageLength = 18.0f;
    static constexpr float kGap = 0.8f;  // between vehicles
    static constexpr float kWheelRadius = 0.46f;

    static GameObject* BuildEngine(const Livery& livery, const std::string& name = "Engine", GameObject* parent = nullptr);
    static GameObject* BuildCarriage(const Livery& livery, const std::string& name = "Carriage", GameObject* parent = nullptr);
    // An engine and `carriages` carriages behind it, the engine's front at `front` (rail-top height).
    static GameObject* BuildTrain(const Livery& livery, int carriages, glm::vec3 front, const std::string& name = "Train");
};

}  // namespace tl
