#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace tl {

class GameObject;

// A passenger train: an engine and carriages. Each vehicle's origin is at rail-top height under
// its centre, front towards +Z. Wheelsets are child objects named "Wheelset 0".."Wheelset 3"
// (each turns about its own X axis), carriage doors are children named "Door L0", "Door R1"..,
// and the engine carries its lamps: "HeadLamps" (the lenses as they look by day),
// "HeadLampsLit" (the glowing lenses, switched off), two spot lights "HeadLight L/R" (switched
// off) and, unless told otherwise, red "TailLamps" at its back.
//
// Each train has a look of its own, so that the trains tell apart at a glance from behind the
// engine: the shape of the nose and cab windows, what stands on the roof, the bogies and the
// ends, and where the livery puts its colours.
class TrainModel {
public:
    struct Livery {
        glm::vec3 body;
        glm::vec3 band;
        glm::vec3 roof;
        glm::vec3 nose;  // the engine's front panel
    };
    static Livery Classic();

    enum class Look {
        Regional,   // raked cab, two pantographs, a band under the windows
        Shuttle,    // flat-fronted city unit: a wide windscreen, roof boxes, a low skirt
        Hauler,     // diesel: short nose, cab, long hood with stacks and fans, buffers
        Intercity,  // wedge nose, one pantograph, dark window band and a stripe
        Bullet,     // long pointed nose, rounded roof, skirts over the bogies
    };
    // The look a train template names ("regional", "shuttle", "hauler", "intercity", "bullet").
    static std::optional<Look> LookNamed(std::string_view name);
    static std::string_view NameOf(Look look);

    static constexpr float kEngineLength = 16.0f;
    static constexpr float kCarriageLength = 18.0f;
    static constexpr float kGap = 0.8f;  // between vehicles
    static constexpr float kWheelRadius = 0.46f;
    // Wheelsets are drawn up to this far from the camera.
    static constexpr float kWheelsUntil = 200.0f;

    // Where the driver's eyes are in an engine of this look, at its standard length.
    static glm::vec3 CabEye(Look look);

    static GameObject* BuildEngine(const Livery& livery, const std::string& name = "Engine", GameObject* parent = nullptr);
    static GameObject* BuildEngine(const Livery& livery, Look look, const std::string& name, GameObject* parent,
                                   bool tailLamps = true);
    static GameObject* BuildCarriage(const Livery& livery, const std::string& name = "Carriage", GameObject* parent = nullptr);
    static GameObject* BuildCarriage(const Livery& livery, Look look, const std::string& name, GameObject* parent);
    // Red lamps on the back of a vehicle whose back end is at `zBack`, as the train's last one.
    static GameObject* AddTailLamps(GameObject* vehicle, float zBack);
    // An engine and `carriages` carriages behind it, the engine's front at `front` (rail-top height).
    static GameObject* BuildTrain(const Livery& livery, int carriages, glm::vec3 front, const std::string& name = "Train");
};

}  // namespace tl
