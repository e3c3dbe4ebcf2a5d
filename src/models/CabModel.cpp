#include "models/CabModel.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

// Measured from the driver's eyes: the windscreen's opening in the front wall, the walls.
constexpr float kFront = 1.15f;
constexpr float kScreenLeft = -0.95f, kScreenRight = 0.95f, kScreenLow = -0.32f, kScreenHigh = 0.38f;
constexpr float kWall = 1.3f, kBack = -0.6f, kCeiling = 0.75f, kFloor = -1.3f;
constexpr glm::vec3 kFrame{0.17f, 0.18f, 0.2f};
constexpr glm::vec3 kLining{0.42f, 0.44f, 0.46f};
constexpr glm::vec3 kDesk{0.21f, 0.22f, 0.24f};
constexpr glm::vec3 kDeskTop{0.3f, 0.31f, 0.33f};

// A flat panel seen from the driver's side.
void Panel(MeshBuilder& b, glm::vec3 a, glm::vec3 c, glm::vec3 d, glm::vec3 e) {
    glm::vec3 n = glm::cross(c - a, e - a);
    const glm::vec3 mid = (a + c + d + e) * 0.25f;
    if (glm::dot(n, mid) > 0.0f) n = -n;  // towards the eyes at the origin
    b.AddQuad(a, c, d, e, glm::normalize(n));
}

// Above, left and right of the screen; below it the desk stands against the wall.
void FrontWall(MeshBuilder& b) {
    b.SetColor(kFrame);
    const float z = kFront;
    Panel(b, {-kWall, kScreenHigh, z}, {kWall, kScreenHigh, z}, {kWall, kCeiling + 0.2f, z}, {-kWall, kCeiling + 0.2f, z});
    Panel(b, {-kWall, kScreenLow, z}, {kScreenLeft, kScreenLow, z}, {kScreenLeft, kScreenHigh, z}, {-kWall, kScreenHigh, z});
    Panel(b, {kScreenRight, kScreenLow, z}, {kWall, kScreenLow, z}, {kWall, kScreenHigh, z}, {kScreenRight, kScreenHigh, z});
    // The wiper resting along the bottom of the screen.
    b.SetColor(palette::kUnderframe);
    Panel(b, {-0.55f, kScreenLow + 0.015f, z - 0.02f}, {0.25f, kScreenLow + 0.05f, z - 0.02f},
          {0.25f, kScreenLow + 0.07f, z - 0.02f}, {-0.55f, kScreenLow + 0.035f, z - 0.02f});
}

void WallsAndRoof(MeshBuilder& b) {
    b.SetColor(kLining);
    // The side walls, each with its window from 0.05 below the eyes to 0.35 above.
    const float winLow = -0.05f, winHigh = 0.35f, winBack = -0.3f, winFront = 0.9f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kWall;
        Panel(b, {x, kFloor, kBack}, {x, kFloor, kFront}, {x, winLow, kFront}, {x, winLow, kBack});
        Panel(b, {x, winHigh, kBack}, {x, winHigh, kFront}, {x, kCeiling, kFront}, {x, kCeiling, kBack});
        Panel(b, {x, winLow, kBack}, {x, winLow, winBack}, {x, winHigh, winBack}, {x, winHigh, kBack});
        Panel(b, {x, winLow, winFront}, {x, winLow, kFront}, {x, winHigh, kFront}, {x, winHigh, winFront});
    }
    b.SetColor(kLining * 1.1f);
    Panel(b, {-kWall, kCeiling, kBack}, {kWall, kCeiling, kBack}, {kWall, kCeiling, kFront}, {-kWall, kCeiling, kFront});
    // A sun visor over the screen.
    b.SetColor(kFrame * 1.4f);
    Panel(b, {-0.9f, kScreenHigh + 0.02f, kFront - 0.25f}, {0.9f, kScreenHigh + 0.02f, kFront - 0.25f},
          {0.9f, kScreenHigh + 0.06f, kFront - 0.02f}, {-0.9f, kScreenHigh + 0.06f, kFront - 0.02f});
}

// The desk: its top slopes up towards the screen, its face drops to the floor.
void Desk(MeshBuilder& b) {
    const float nearZ = 0.42f, nearY = -0.46f, farY = -0.3f;
    b.SetColor(kDeskTop);
    Panel(b, {-kWall, nearY, nearZ}, {kWall, nearY, nearZ}, {kWall, farY, kFront - 0.01f}, {-kWall, farY, kFront - 0.01f});
    b.SetColor(kDesk);
    Panel(b, {-kWall, kFloor, nearZ}, {kWall, kFloor, nearZ}, {kWall, nearY, nearZ}, {-kWall, nearY, nearZ});
    // Indicator lamps and switches across the desk.
    const glm::vec3 lampColours[] = {{0.2f, 0.8f, 0.3f}, {0.95f, 0.7f, 0.15f}, {0.9f, 0.2f, 0.15f}, {0.3f, 0.6f, 0.95f}};
    for (int i = 0; i < 4; ++i) {
        const float x = -0.05f + 0.1f * static_cast<float>(i);
        const float t = 0.75f;
        const glm::vec3 at(x, nearY + (farY - nearY) * t + 0.012f, nearZ + (kFront - nearZ) * t);
        b.SetColor(lampColours[i]);
        b.AddBox(at, {0.04f, 0.02f, 0.04f});
    }
    b.SetColor(palette::kUnderframe);
    for (int i = 0; i < 5; ++i) b.AddBox({-0.8f + 0.07f * static_cast<float>(i), nearY + 0.06f, nearZ + 0.22f}, {0.03f, 0.03f, 0.05f});
}

GameObject* Part(const char* name, GameObject* parent, MeshBuilder& b, glm::vec3 at) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(at);
    g->AddComponent<MeshRenderer>(b.Build(name), SceneryMaterials::Matte());
    return g;
}

void Gauge(GameObject* inside) {
    // The dial faces the eyes: its own +Z points back at them.
    const glm::vec3 at(-0.36f, -0.25f, 0.84f);
    GameObject* gauge = GameObject::Create("SpeedGauge", inside);
    gauge->transform().SetLocalPosition(at);
    const glm::vec3 toEyes = glm::normalize(-at);
    const float pitch = std::asin(toEyes.y) * 180.0f / 3.14159265f;
    const float yaw = std::atan2(toEyes.x, toEyes.z) * 180.0f / 3.14159265f;
    gauge->transform().SetLocalEulerAngles({-pitch, yaw, 0.0f});
    MeshBuilder dial;
    dial.SetColor(palette::kUnderframe);
    dial.AddCylinder({0.0f, 0.0f, -0.01f}, {0, 0, 1}, 0.13f, 0.03f, 20);
    dial.SetColor({0.93f, 0.93f, 0.9f});
    dial.AddCylinder({0.0f, 0.0f, 0.008f}, {0, 0, 1}, 0.115f, 0.01f, 20);
    // Ticks round the scale, the last quarter red.
    for (int i = 0; i <= 10; ++i) {
        const float angle = (CabModel::kNeedleZero + (CabModel::kNeedleFull - CabModel::kNeedleZero) * static_cast<float>(i) / 10.0f) *
                            3.14159265f / 180.0f;
        const glm::vec2 d(-std::sin(angle), std::cos(angle));
        dial.SetColor(i >= 8 ? glm::vec3(0.85f, 0.15f, 0.1f) : glm::vec3(0.1f));
        dial.AddBox({d.x * 0.092f, d.y * 0.092f, 0.015f}, {0.012f, 0.012f, 0.004f});
    }
    GameObject* face = GameObject::Create("Dial", gauge);
    face->AddComponent<MeshRenderer>(dial.Build("Dial"), SceneryMaterials::Matte());
    MeshBuilder needle;
    needle.SetColor({0.9f, 0.12f, 0.08f});
    needle.AddBox({0.0f, 0.04f, 0.0f}, {0.012f, 0.1f, 0.004f});
    needle.SetColor(palette::kUnderframe);
    needle.AddCylinder({0.0f, 0.0f, 0.0f}, {0, 0, 1}, 0.015f, 0.008f, 8);
    GameObject* n = Part("SpeedNeedle", gauge, needle, {0.0f, 0.0f, 0.018f});
    n->transform().SetLocalEulerAngles({0.0f, 0.0f, CabModel::kNeedleZero});
}

void Throttle(GameObject* inside) {
    MeshBuilder base;
    base.SetColor(palette::kUnderframe);
    base.AddBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.04f, 0.24f});
    Part("ThrottleBase", inside, base, {0.42f, -0.37f, 0.72f})->transform().SetLocalEulerAngles({-13.0f, 0.0f, 0.0f});
    MeshBuilder lever;
    lever.SetColor({0.55f, 0.56f, 0.58f});
    lever.AddBox({0.0f, 0.08f, 0.0f}, {0.025f, 0.16f, 0.025f});
    lever.SetColor({0.12f, 0.12f, 0.13f});
    lever.AddBox({0.0f, 0.17f, 0.0f}, {0.09f, 0.045f, 0.045f});
    GameObject* handle = Part("ThrottleHandle", inside, lever, {0.42f, -0.35f, 0.72f});
    handle->transform().SetLocalEulerAngles({CabModel::kHandleIdle, 0.0f, 0.0f});
}

}  // namespace

GameObject* CabModel::Build(glm::vec3 body, GameObject* parent) {
    GameObject* cab = GameObject::Create("Cab", parent);
    GameObject* inside = GameObject::Create("Inside", cab);
    MeshBuilder b;
    // The desk first: it hides the walls' lower parts, whose pixels the depth test then skips.
    Desk(b);
    FrontWall(b);
    WallsAndRoof(b);
    // A stripe of the livery under the side windows, so each cab feels like its own train.
    b.SetColor(body);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kWall - 0.01f);
        Panel(b, {x, -0.2f, kBack}, {x, -0.2f, kFront}, {x, -0.12f, kFront}, {x, -0.12f, kBack});
    }
    GameObject* shell = GameObject::Create("Shell", inside);
    shell->AddComponent<MeshRenderer>(b.Build("Cab"), SceneryMaterials::Matte());
    Gauge(inside);
    Throttle(inside);
    inside->SetActive(false);
    return cab;
}

}  // namespace tl
