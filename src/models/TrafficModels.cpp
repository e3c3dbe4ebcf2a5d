/*
 * Gives level objects the child models of road vehicles and crossing lamps. TrafficModels::Build
 * picks the model from look.kind, and a vehicle becomes one body part plus a separate part for
 * each wheel, listed in a WheelSpin on the same object. The lamp mesh is built once and shared.
 */
#include "models/TrafficModels.h"

#include <string>

#include "models/LevelLook.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "models/SceneryShapes.h"
#include "models/WheelSpin.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

GameObject* Part(GameObject* owner, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    GameObject* g = GameObject::Create(name, owner);
    g->AddComponent<MeshRenderer>(mesh, material);
    return g;
}

std::shared_ptr<Mesh> LampMesh() {
    static std::shared_ptr<Mesh> mesh;
    if (!mesh) {
        MeshBuilder b;
        // A lens that reads from either side of the post.
        b.SetColor(palette::kLampRed * 1.15f);
        b.AddCylinder({0, 0, 0}, {0, 0, 1}, 0.13f, 0.2f, 12, true);
        mesh = b.Build("gate.lamp");
    }
    return mesh;
}

void Vehicle(GameObject* g, const LevelLook& look, int variant) {
    // Drops the 8 characters of "vehicle.", so "vehicle.van" gives "van"; Build has already
    // checked that prefix.
    const std::string kind = look.kind.substr(8);
    Part(g, "Look", SceneryShapes::Vehicle(kind, look.size, variant), SceneryMaterials::Painted());
    WheelSpin* spin = g->AddComponent<WheelSpin>();
    int n = 0;
    for (const SceneryShapes::VehicleWheel& w : SceneryShapes::VehicleWheels(kind, look.size)) {
        GameObject* wheel = Part(g, "Wheel", SceneryShapes::RoadWheel(w.radius, w.width), SceneryMaterials::Painted());
        wheel->name = "Wheel " + std::to_string(n++);
        wheel->transform().SetLocalPosition(w.centre);
        // The entry carries the radius the wheel's mesh was made with, so the two agree.
        spin->wheels.push_back({Ref<GameObject>(wheel), w.radius});
    }
}

}  // namespace

bool TrafficModels::Build(GameObject* object, const LevelLook& look, int& vehicles) {
    if (look.kind.rfind("vehicle.", 0) == 0) {
        // Passes the count before raising it: starting from 0, the first vehicle gets variant 0,
        // the next 1.
        Vehicle(object, look, vehicles++);
        return true;
    }
    if (look.kind == "gate.lamp") {
        Part(object, "Look", LampMesh(), SceneryMaterials::LampGlow());
        return true;
    }
    return false;
}

}  // namespace tl
