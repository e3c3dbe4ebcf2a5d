#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace tl {

class Material;

// What a crash looks like where it happened: a flash, dark smoke that billows up and spreads
// as it thins out, and pieces of debris thrown out and up that tumble back to the ground. It
// runs on unscaled time, so it plays on behind the crash pop-up, and is spent after
// kLifetime seconds (the object is left for its owner to remove).
class CrashBurst : public Component {
public:
    static constexpr float kLifetime = 6.0f;
    static constexpr int kPuffs = 14;
    static constexpr int kPieces = 22;

    // The burst as a new object "CrashBurst" under `parent` (or at the top), at the parent's
    // origin; the caller places it.
    static GameObject* Build(GameObject* parent);

    void LateUpdate() override;
    // Moves everything to `seconds` after the crash.
    void Pose(float seconds);
    float elapsed() const { return elapsed_; }
    // The highest point the smoke has reached, above the burst's origin.
    float smokeTop() const;

private:
    static constexpr int kFirePuffs = 5;

    struct Puff {
        Ref<GameObject> object;
        std::shared_ptr<Material> material;
        glm::vec3 smoke;
        glm::vec3 drift;
        float delay, size;
    };
    struct Piece {
        Ref<GameObject> object;
        glm::vec3 velocity, spin;
        float size;
    };
    std::vector<Puff> puffs_;
    std::vector<Piece> pieces_;
    Ref<GameObject> flash_;
    std::shared_ptr<Material> flashMaterial_;
    float elapsed_ = 0.0f;
};

}  // namespace tl
