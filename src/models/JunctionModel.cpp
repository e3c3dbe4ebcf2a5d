#include "models/JunctionModel.h"

#include <glm/vec4.hpp>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {

namespace {

// Blades and machines are small: drawn within 200 m, like the rails.
constexpr int kDetailLayer = 8;

}  // namespace

std::shared_ptr<Mesh> JunctionModel::Blade(float length) {
    static std::shared_ptr<Mesh> mesh;
    static float builtFor = 0.0f;
    if (mesh && builtFor == length) return mesh;
    builtFor = length;
    const float kLength = length;
    MeshBuilder b;
    // A rail planed down to a point: the head narrows over the blade's length, the web and
    // foot stay, so the tip tucks under the stock rail's head.
    const int steps = 4;
    for (int k = 0; k < steps; ++k) {
        const float z0 = -kLength * static_cast<float>(k) / steps;
        const float z1 = -kLength * static_cast<float>(k + 1) / steps;
        const float w = 0.072f - 0.045f * (static_cast<float>(k) + 0.5f) / steps;
        b.SetColor(palette::kRailHead);
        b.AddBox({0.0f, -0.022f, (z0 + z1) * 0.5f}, {w, 0.044f, z0 - z1});
        b.SetColor(palette::kRailSteel);
        b.AddBox({0.0f, -0.11f, (z0 + z1) * 0.5f}, {0.018f, 0.13f, z0 - z1});
        b.AddBox({0.0f, -0.165f, (z0 + z1) * 0.5f}, {0.11f, 0.02f, z0 - z1});
    }
    mesh = b.Build("junction.blade");
    return mesh;
}

std::shared_ptr<Mesh> JunctionModel::PointMachine() {
    static std::shared_ptr<Mesh> mesh;
    if (mesh) return mesh;
    MeshBuilder b;
    // A grey motor housing on its own sleepers, with the drive rod out to the blade tips.
    b.SetColor(glm::vec3(0.32f, 0.34f, 0.33f));
    b.AddBox({0.0f, -0.32f, 0.0f}, {0.55f, 0.34f, 0.9f});
    b.SetColor(glm::vec3(0.85f, 0.68f, 0.12f));
    b.AddBox({0.0f, -0.14f, 0.0f}, {0.56f, 0.03f, 0.91f});
    b.SetColor(palette::kRailSteel);
    b.AddBox({-0.9f, -0.22f, 0.1f}, {1.3f, 0.04f, 0.05f});
    mesh = b.Build("junction.machine");
    return mesh;
}

std::shared_ptr<Material> JunctionModel::ArrowUnlit() {
    static const auto material = Material::Make("ArrowUnlit", glm::vec4(0.55f, 0.16f, 0.14f, 1.0f));
    return material;
}

std::shared_ptr<Material> JunctionModel::ArrowLit() {
    static const auto material = Material::Make("ArrowLit", glm::vec4(0.25f, 1.0f, 0.35f, 1.0f), Material::Shader::Unlit);
    return material;
}

void JunctionModel::Build(GameObject* owner, const std::string& kind, float length) {
    std::shared_ptr<Mesh> mesh;
    if (kind == "junction.blade") mesh = Blade(length);
    else if (kind == "junction.machine") mesh = PointMachine();
    if (!mesh) return;
    GameObject* g = GameObject::Create("Look", owner);
    g->layer = kDetailLayer;
    auto* r = g->AddComponent<MeshRenderer>(mesh, SceneryMaterials::Painted());
    // The blades move; the machine stands still and merges with the line.
    r->isStatic = kind == "junction.machine";
}

}  // namespace tl
