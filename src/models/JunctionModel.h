#pragma once

#include <memory>
#include <string>

namespace tl {

class GameObject;
class Material;
class Mesh;

// The moving parts of a junction and its arrow sign: the two switch blades (each built
// with its heel at its origin and its tip `length` metres towards -Z, the rail head's top at
// y = 0, the rail tops' level), the point machine beside the track, and the arrows'
// materials, unlit (dull red) and lit (green, drawn without shading so it glows).
class JunctionModel {
public:
    static std::shared_ptr<Mesh> Blade(float length);
    static std::shared_ptr<Mesh> PointMachine();
    static std::shared_ptr<Material> ArrowUnlit();
    static std::shared_ptr<Material> ArrowLit();

    // Gives a junction part its look: "junction.blade" (of `length`) or "junction.machine".
    static void Build(GameObject* owner, const std::string& kind, float length);
};

}  // namespace tl
