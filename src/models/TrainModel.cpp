#include "models/TrainModel.h"

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "models/TrackModel.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

constexpr float kHalfWidth = 1.5f;
constexpr float kFloor = 1.3f;  // bottom of the body above the rail tops
constexpr float kSide = kHalfWidth + 0.012f;  // windows and doors sit just proud of the side

// A side profile (z, y) pushed out to the full width, one colour per profile edge.
void Extrude(MeshBuilder& b, const std::vector<glm::vec2>& profile, float halfWidth, const std::vector<glm::vec3>& colors) {
    glm::vec2 centroid(0.0f);
    for (const auto& p : profile) centroid += p;
    centroid /= static_cast<float>(profile.size());
    std::vector<glm::vec3> left, right;
    for (const auto& p : profile) {
        left.push_back({-halfWidth, p.y, p.x});
        right.push_back({halfWidth, p.y, p.x});
    }
    b.SetColor(colors.front());
    b.AddPolygon(left, {-1, 0, 0});
    b.AddPolygon(right, {1, 0, 0});
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2 a = profile[i], c = profile[(i + 1) % profile.size()];
        glm::vec2 n(c.y - a.y, -(c.x - a.x));
        if (glm::dot(n, (a + c) * 0.5f - centroid) < 0.0f) n = -n;
        b.SetColor(colors[std::min(i, colors.size() - 1)]);
        b.AddQuad({-halfWidth, a.y, a.x}, {halfWidth, a.y, a.x}, {halfWidth, c.y, c.x}, {-halfWidth, c.y, c.x}, glm::normalize(glm::vec3(0, n.y, n.x)));
    }
}

// A pane on a side of the body (x = +-kSide), facing outward.
void SidePane(MeshBuilder& b, float side, float z0, float z1, float y0, float y1) {
    const float x = side * kSide;
    b.AddQuad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {side, 0, 0});
}

// Body, bands and roof of a vehicle between two z values.
void Shell(MeshBuilder& b, const TrainModel::Livery& l, float zBack, float zFront, float bandLow, float bandHigh) {
    const float len = zFront - zBack, mid = (zFront + zBack) * 0.5f;
    b.SetColor(l.body);
    b.AddBox({0.0f, (kFloor + bandLow) * 0.5f, mid}, {2.0f * kHalfWidth, bandLow - kFloor, len});
    b.SetColor(l.band);
    b.AddBox({0.0f, (bandLow + bandHigh) * 0.5f, mid}, {2.0f * kHalfWidth, bandHigh - bandLow, len});
    b.SetColor(l.body);
    b.AddBox({0.0f, (bandHigh + 3.6f) * 0.5f, mid}, {2.0f * kHalfWidth, 3.6f - bandHigh, len});
    b.SetColor(l.roof);
    b.AddTaperedBox({0.0f, 3.75f, mid}, {2.0f * kHalfWidth, 0.3f, len}, 2.5f);
    b.SetColor(l.roof * 0.9f);
    b.AddTaperedBox({0.0f, 3.95f, mid}, {2.5f, 0.1f, len - 0.2f}, 1.8f);
}

void Underframe(MeshBuilder& b, float length, float bogieOffset) {
    b.SetColor(palette::kUnderframe);
    b.AddBox({0.0f, 1.1f, 0.0f}, {2.6f, 0.4f, length - 0.6f});
    for (float z : {-bogieOffset, bogieOffset}) {
        b.AddBox({0.0f, 0.72f, z}, {2.2f, 0.36f, 3.3f});
        // Side frames over the wheels.
        for (float x : {-1.0f, 1.0f}) b.AddBox({x, 0.55f, z}, {0.12f, 0.3f, 3.0f});
    }
    // Equipment boxes between the bogies.
    b.SetColor(palette::kUnderframe * 1.3f);
    b.AddBox({0.0f, 0.95f, 0.0f}, {2.0f, 0.5f, length * 0.3f});
}

void Couplers(MeshBuilder& b, float zBack, float zFront, bool front, bool back) {
    b.SetColor(palette::kUnderframe);
    for (float x : {-0.85f, 0.85f}) {
        if (back) b.AddCylinder({x, 1.15f, zBack - 0.25f}, {0, 0, 1}, 0.16f, 0.5f, 10);
        if (front) b.AddCylinder({x, 1.15f, zFront + 0.25f}, {0, 0, 1}, 0.16f, 0.5f, 10);
    }
}

std::shared_ptr<Mesh> WheelsetMesh() {
    static std::shared_ptr<Mesh> mesh;
    if (mesh) return mesh;
    MeshBuilder b;
    b.SetColor(palette::kWheel);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * TrackModel::kRailCentre;
        b.AddCylinder({x, 0.0f, 0.0f}, {1, 0, 0}, TrainModel::kWheelRadius, 0.13f, 18);
        // The flange on the inside, a little larger than the tread.
        b.SetColor(palette::kWheel * 0.8f);
        b.AddCylinder({x - side * 0.085f, 0.0f, 0.0f}, {1, 0, 0}, TrainModel::kWheelRadius + 0.03f, 0.03f, 18);
        // A hub, so the wheel is seen to turn.
        b.SetColor(palette::kWheel * 1.35f);
        b.AddBox({x + side * 0.07f, 0.12f, 0.0f}, {0.02f, 0.08f, 0.08f});
        b.SetColor(palette::kWheel);
    }
    b.AddCylinder({0.0f, 0.0f, 0.0f}, {1, 0, 0}, 0.08f, 2.0f * TrackModel::kRailCentre, 8, false);
    mesh = b.Build("Wheelset");
    return mesh;
}

void Wheelsets(GameObject* vehicle, float bogieOffset) {
    int n = 0;
    for (float bogie : {bogieOffset, -bogieOffset}) {
        for (float axle : {1.2f, -1.2f}) {
            GameObject* w = GameObject::Create("Wheelset " + std::to_string(n++), vehicle);
            w->transform().SetLocalPosition({0.0f, TrainModel::kWheelRadius, bogie + axle});
            w->AddComponent<MeshRenderer>(WheelsetMesh(), SceneryMaterials::Painted());
        }
    }
}

std::shared_ptr<Mesh> DoorMesh(const TrainModel::Livery& l) {
    MeshBuilder b;
    // The door's origin is its hinge-side bottom corner on the body side; it faces +X.
    b.SetColor(l.body * 0.85f);
    b.AddBox({0.02f, 1.0f, 0.0f}, {0.04f, 2.0f, 1.3f});
    b.SetColor(palette::kGlass);
    b.AddQuad({0.045f, 1.2f, -0.4f}, {0.045f, 1.85f, -0.4f}, {0.045f, 1.85f, 0.4f}, {0.045f, 1.2f, 0.4f}, {1, 0, 0});
    b.SetColor(palette::kPlatformEdge);
    b.AddBox({0.05f, 1.0f, 0.55f}, {0.02f, 0.2f, 0.05f});
    return b.Build("Door");
}

}  // namespace

TrainModel::Livery TrainModel::Classic() { return {palette::kLiveryRed, palette::kLiveryCream, palette::kRoofGrey, palette::kPlatformEdge}; }

GameObject* TrainModel::BuildEngine(const Livery& l, const std::string& name, GameObject* parent) {
    GameObject* engine = GameObject::Create(name, parent);
    const float half = kEngineLength * 0.5f;
    const float noseStart = half - 2.0f;
    MeshBuilder b;
    Shell(b, l, -half, noseStart, 2.35f, 3.25f);
    // The nose: a raked front with the windscreen, a bright panel low down for visibility.
    Extrude(b, {{noseStart, kFloor}, {half, kFloor}, {half, 2.3f}, {half - 0.9f, 3.45f}, {noseStart, 3.9f}}, kHalfWidth,
            {l.body, l.nose, l.body, l.body, l.body});
    b.SetColor(palette::kGlass);
    {
        // Windscreen on the raked face, just proud of it.
        const glm::vec3 lowL(-1.2f, 2.45f, half - 0.12f), lowR(1.2f, 2.45f, half - 0.12f);
        const glm::vec3 highL(-1.15f, 3.3f, half - 0.78f), highR(1.15f, 3.3f, half - 0.78f);
        const glm::vec3 n = glm::normalize(glm::vec3(0.0f, 0.9f, 1.15f));
        const glm::vec3 lift = n * 0.015f;
        b.AddQuad(lowL + lift, highL + lift, highR + lift, lowR + lift, n);
    }
    for (float side : {-1.0f, 1.0f}) {
        SidePane(b, side, noseStart - 1.6f, noseStart - 0.4f, 2.5f, 3.15f);  // cab side window
        for (int i = 0; i < 4; ++i) {
            const float z0 = -half + 1.0f + static_cast<float>(i) * 2.4f;
            b.SetColor(palette::kLiveryDark);
            SidePane(b, side, z0, z0 + 1.7f, 2.5f, 3.1f);  // engine-room grilles
            b.SetColor(palette::kGlass);
        }
        // Cab door outline.
        b.SetColor(l.body * 0.8f);
        SidePane(b, side, noseStart - 2.5f, noseStart - 1.8f, 1.45f, 3.15f);
        b.SetColor(palette::kGlass);
    }
    // Roof equipment.
    b.SetColor(palette::kLiveryDark);
    b.AddBox({0.0f, 4.05f, -2.0f}, {1.4f, 0.25f, 3.0f});
    Underframe(b, kEngineLength, 5.0f);
    Couplers(b, -half, half, true, true);
    engine->AddComponent<MeshRenderer>(b.Build(name + " body"), SceneryMaterials::Painted());
    Wheelsets(engine, 5.0f);

    MeshBuilder lamps;
    lamps.SetColor(palette::kLampWarm);
    for (float x : {-0.95f, 0.95f}) lamps.AddBox({x, 1.75f, half + 0.03f}, {0.32f, 0.2f, 0.06f});
    lamps.SetColor(palette::kLampRed * 0.6f);
    for (float x : {-1.05f, 1.05f}) lamps.AddBox({x, 1.5f, -half - 0.03f}, {0.2f, 0.14f, 0.06f});
    GameObject* glow = GameObject::Create("HeadLamps", engine);
    glow->AddComponent<MeshRenderer>(lamps.Build("Lamps"), SceneryMaterials::LampGlow());
    for (float side : {-1.0f, 1.0f}) {
        GameObject* lampObject = GameObject::Create(side < 0 ? "HeadLight L" : "HeadLight R", engine);
        lampObject->transform().SetLocalPosition({side * 0.95f, 1.75f, half + 0.2f});
        lampObject->transform().SetLocalEulerAngles({6.0f, 0.0f, 0.0f});
        auto* light = lampObject->AddComponent<Light>(Light::Type::Spot);
        light->color = palette::kLampWarm;
        light->intensity = 1.6f;
        light->range = 70.0f;
        light->spotAngle = 38.0f;
        light->SetEnabled(false);
    }
    return engine;
}

GameObject* TrainModel::BuildCarriage(const Livery& l, const std::string& name, GameObject* parent) {
    GameObject* car = GameObject::Create(name, parent);
    const float half = kCarriageLength * 0.5f;
    MeshBuilder b;
    Shell(b, l, -half, half, 2.2f, 3.2f);
    b.SetColor(palette::kLiveryDark);
    // Gangway ends.
    for (float z : {-half - 0.2f, half + 0.2f}) b.AddBox({0.0f, 2.4f, z}, {1.3f, 2.2f, 0.4f});
    b.SetColor(palette::kGlass);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 7; ++i) {
            const float z0 = -4.9f + static_cast<float>(i) * 1.45f;
            SidePane(b, side, z0, z0 + 1.15f, 2.35f, 3.05f);
        }
        for (float z0 : {-half + 0.5f, half - 1.5f}) SidePane(b, side, z0, z0 + 1.0f, 2.35f, 3.05f);
    }
    Underframe(b, kCarriageLength, 6.3f);
    Couplers(b, -half, half, true, true);
    car->AddComponent<MeshRenderer>(b.Build(name + " body"), SceneryMaterials::Painted());
    Wheelsets(car, 6.3f);
    auto door = DoorMesh(l);
    int n = 0;
    for (float z : {-6.6f, 6.6f}) {
        for (float side : {-1.0f, 1.0f}) {
            GameObject* d = GameObject::Create(std::string(side < 0 ? "Door L" : "Door R") + std::to_string(n / 2), car);
            d->transform().SetLocalPosition({side * kHalfWidth, kFloor, z});
            // The left door is the right one turned half way round, so both face outward.
            if (side < 0) d->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            d->AddComponent<MeshRenderer>(door, SceneryMaterials::Painted());
            ++n;
        }
    }
    return car;
}

GameObject* TrainModel::BuildTrain(const Livery& l, int carriages, glm::vec3 front, const std::string& name) {
    GameObject* train = GameObject::Create(name);
    train->transform().SetPosition(front);
    GameObject* engine = BuildEngine(l, "Engine", train);
    engine->transform().SetLocalPosition({0.0f, 0.0f, -kEngineLength * 0.5f});
    float z = -kEngineLength - kGap;
    for (int i = 0; i < carriages; ++i) {
        GameObject* c = BuildCarriage(l, "Carriage " + std::to_string(i + 1), train);
        c->transform().SetLocalPosition({0.0f, 0.0f, z - kCarriageLength * 0.5f});
        z -= kCarriageLength + kGap;
    }
    return train;
}

}  // namespace tl
