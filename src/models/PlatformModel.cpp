#include "models/PlatformModel.h"

#include <cmath>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {

GameObject* PlatformModel::Build(float length, float side, const std::string& name, GameObject* parent, bool night) {
    GameObject* root = GameObject::Create(name, parent);
    side = side < 0.0f ? -1.0f : 1.0f;
    // Built on the right and mirrored for the left.
    MeshBuilder b;
    glm::mat4 mirror(1.0f);
    mirror[0][0] = side;
    b.PushTransform(mirror);

    const float x0 = kEdgeOffset, x1 = kEdgeOffset + kWidth, top = kHeight;
    // The deck: its top split into bands of colour on one plane, so the safety line can never flicker.
    b.SetColor(palette::kConcreteDark);
    const float foot = -0.3f;  // below the ground, so the land never shows a seam
    b.AddQuad({x0, foot, 0.0f}, {x0, top, 0.0f}, {x0, top, length}, {x0, foot, length}, {-1, 0, 0});
    b.AddQuad({x1, foot, 0.0f}, {x1, top, 0.0f}, {x1, top, length}, {x1, foot, length}, {1, 0, 0});
    b.AddQuad({x0, foot, 0.0f}, {x0, top, 0.0f}, {x1, top, 0.0f}, {x1, foot, 0.0f}, {0, 0, -1});
    b.AddQuad({x0, foot, length}, {x0, top, length}, {x1, top, length}, {x1, foot, length}, {0, 0, 1});
    const float bands[4][3] = {{x0, x0 + 0.35f, 0}, {x0 + 0.35f, x0 + 0.5f, 1}, {x0 + 0.5f, x1, 2}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 c = bands[i][2] == 0 ? palette::kConcrete * 1.05f : bands[i][2] == 1 ? palette::kPlatformEdge : palette::kConcrete;
        b.SetColor(c);
        const float a = bands[i][0], e = bands[i][1];
        b.AddQuad({a, top, 0.0f}, {a, top, length}, {e, top, length}, {e, top, 0.0f}, {0, 1, 0});
    }
    // Coping: a lip over the track side.
    b.SetColor(palette::kConcrete * 0.95f);
    b.AddBox({x0 - 0.04f, top - 0.08f, length * 0.5f}, {0.08f, 0.16f, length});

    // Canopy over the middle of the platform.
    const float c0 = length * 0.2f, c1 = length * 0.75f, px = x0 + 3.2f;
    b.SetColor(palette::kSteelBlue);
    for (float z = c0; z <= c1 + 0.01f; z += 7.5f) b.AddBox({px, top + 1.6f, z}, {0.22f, 3.2f, 0.22f});
    b.SetColor(palette::kCanopy);
    b.AddTaperedBox({px - 0.4f, top + 3.3f, (c0 + c1) * 0.5f}, {4.2f, 0.22f, c1 - c0 + 2.0f}, 4.0f);
    b.SetColor(palette::kCanopy * 0.8f);
    b.AddBox({px - 2.45f, top + 3.1f, (c0 + c1) * 0.5f}, {0.12f, 0.35f, c1 - c0 + 2.0f});

    // Benches under the canopy and lamp posts along the edge.
    for (float z = c0 + 3.7f; z < c1; z += 7.5f) {
        b.SetColor(palette::kWood);
        b.AddBox({px + 0.6f, top + 0.45f, z}, {0.45f, 0.06f, 1.8f});
        b.AddBox({px + 0.85f, top + 0.75f, z}, {0.06f, 0.5f, 1.8f});
        b.SetColor(palette::kSteelBlue);
        for (float dz : {-0.8f, 0.8f}) b.AddBox({px + 0.6f, top + 0.22f, z + dz}, {0.4f, 0.44f, 0.06f});
    }
    b.SetColor(palette::kSteelBlue);
    for (float z = 6.0f; z < length - 2.0f; z += 15.0f) {
        if (z > c0 - 2.0f && z < c1 + 2.0f) continue;
        b.AddCylinder({x0 + 1.2f, top + 2.0f, z}, {0, 1, 0}, 0.07f, 4.0f, 8);
        b.AddBox({x0 + 1.0f, top + 3.95f, z}, {0.6f, 0.1f, 0.25f});
    }

    // The station building behind the platform.
    const float bx = x1 + 4.5f, bz = length * 0.45f;
    b.SetColor(palette::kBrick);
    b.AddBox({bx, 2.2f, bz}, {7.0f, 4.6f, 14.0f});
    b.SetColor(palette::kRoofTile);
    b.AddTaperedBox({bx, 5.2f, bz}, {7.8f, 1.4f, 14.8f}, 1.0f);
    MeshBuilder lit;
    lit.PushTransform(mirror);
    lit.SetColor(palette::kWindowLit);
    b.SetColor(palette::kGlass);
    for (float z = bz - 5.0f; z <= bz + 5.01f; z += 2.5f) {
        if (std::abs(z - bz) < 0.1f) continue;
        (night ? lit : b).AddQuad({bx - 3.51f, 1.6f, z - 0.6f}, {bx - 3.51f, 3.2f, z - 0.6f}, {bx - 3.51f, 3.2f, z + 0.6f}, {bx - 3.51f, 1.6f, z + 0.6f}, {-1, 0, 0});
    }
    b.SetColor(palette::kWood * 0.8f);
    b.AddQuad({bx - 3.51f, 0.0f, bz - 0.8f}, {bx - 3.51f, 3.0f, bz - 0.8f}, {bx - 3.51f, 3.0f, bz + 0.8f}, {bx - 3.51f, 0.0f, bz + 0.8f}, {-1, 0, 0});
    // Steps from the deck down to the building's yard.
    b.SetColor(palette::kConcreteDark);
    b.AddBox({x1 + 0.5f, 0.4f, bz}, {1.0f, 0.8f, 3.0f});
    b.PopTransform();

    auto* r = root->AddComponent<MeshRenderer>(b.Build(name), SceneryMaterials::Matte());
    r->isStatic = true;

    // The lamp heads glow.
    MeshBuilder glow;
    glow.PushTransform(mirror);
    glow.SetColor(palette::kLampWarm);
    int lights = 0;
    for (float z = 6.0f; z < length - 2.0f; z += 15.0f) {
        if (z > c0 - 2.0f && z < c1 + 2.0f) continue;
        glow.AddBox({x0 + 1.0f, top + 3.87f, z}, {0.5f, 0.06f, 0.2f});
        // By night a few of them light the deck (the renderer lights with the nearest few lamps only).
        if (night && lights < 4 && static_cast<int>(z / 15.0f) % 2 == 0) {
            GameObject* lamp = GameObject::Create(name + " lamp light", root);
            lamp->transform().SetLocalPosition({side * (x0 + 1.0f), top + 3.6f, z});
            auto* light = lamp->AddComponent<Light>(Light::Type::Point);
            light->color = palette::kLampWarm;
            light->intensity = 1.3f;
            light->range = 14.0f;
            ++lights;
        }
    }
    if (night) {
        glow.PopTransform();  // the windows are mirrored already
        glow.Append(*lit.Build(name + " windows"));
    }
    GameObject* lamps = GameObject::Create(name + " lamps", root);
    lamps->AddComponent<MeshRenderer>(glow.Build(name + " lamps"), SceneryMaterials::LampGlow())->isStatic = true;
    return root;
}

}  // namespace tl
