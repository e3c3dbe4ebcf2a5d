#pragma once

#include <memory>

#include "models/FigureAnimation.h"

namespace tl {

class GameObject;
class Mesh;

// A person in a handful of low boxes: torso with head, two arms from the shoulders and two legs
// from the hips, each its own object so FigureAnimation can swing it. The variant picks the
// clothes, skin and hair (any number; they repeat every kVariants). Built facing +Z, standing
// on its owner's origin, on the layer drawn only near the camera, never static.
class FigureModel {
public:
    static constexpr int kVariants = 8;
    // Small things are drawn only near the camera.
    static constexpr int kLayer = 10;

    // Proportions, in metres: the hip joints above the soles when standing, the shoulders above
    // the hips, and how far each joint sits from the middle.
    static constexpr float kHipHeight = 0.9f;
    static constexpr float kShoulderHeight = 0.53f;
    static constexpr float kShoulderOffset = 0.27f;
    static constexpr float kHipOffset = 0.1f;

    // Builds the figure under `owner` (a child named "Figure" with "Body", "ArmLeft",
    // "ArmRight", "LegLeft", "LegRight", the suitcase "Seat" it sits on and the merged
    // "Distant" copy) and answers that child.
    static GameObject* Build(GameObject* owner, int variant);

    // The parts, shared by every figure of a variant. Each is modelled around its joint: the
    // body about the hips, an arm hanging from its shoulder, a leg from its hip.
    static std::shared_ptr<Mesh> BodyMesh(int variant);
    static std::shared_ptr<Mesh> ArmMesh(int variant, bool bent);
    static std::shared_ptr<Mesh> LegMesh(int variant, bool bent);
    static std::shared_ptr<Mesh> SeatMesh(int variant);
    // Every part merged at the joints of a pose held still.
    static std::shared_ptr<Mesh> PosedMesh(int variant, FigureAnimation::Pose pose);
};

}  // namespace tl
