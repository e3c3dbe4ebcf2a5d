/*
 * Makes the box-built meshes of a figure and assembles them into an object tree that
 * FigureAnimation can move. Build asks for each part's mesh by variant, and the first request
 * makes it while later ones share it, so a crowd holds one set of meshes for each variant. Arms
 * and legs are modelled with their joint at the origin, so turning the object turns the limb about
 * its shoulder or hip. PosedMesh joins the same parts using FigureAnimation's Rest and Place,
 * which keeps the merged copy in line with the separate limbs. The caches are plain maps without a
 * lock, so requests must come from one thread at a time.
 */
#include "models/FigureModel.h"

#include <array>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

// What one variant wears.
struct Outfit {
    glm::vec3 shirt;
    glm::vec3 legs;
    glm::vec3 shoes;
    // Indices into kSkins and kHair, 0 to 3, used without a range check. Whether `hair` is odd
    // also picks the suitcase's colour.
    int skin;
    int hair;
    bool longHair;
    // Adds a skirt to the body mesh and gives the legs the skin's colour in place of `legs`, which
    // then colours only the pelvis.
    bool skirt;
    bool shortSleeves;
};

constexpr std::array<glm::vec3, 4> kSkins{{{0.94f, 0.78f, 0.64f}, {0.78f, 0.58f, 0.42f}, {0.55f, 0.38f, 0.26f}, {0.88f, 0.70f, 0.55f}}};
constexpr std::array<glm::vec3, 4> kHair{{{0.20f, 0.14f, 0.10f}, {0.08f, 0.07f, 0.07f}, {0.62f, 0.45f, 0.22f}, {0.45f, 0.44f, 0.42f}}};
constexpr glm::vec3 kDenim{0.20f, 0.27f, 0.42f};
constexpr glm::vec3 kPlum{0.55f, 0.30f, 0.62f};
constexpr glm::vec3 kShoeDark{0.12f, 0.12f, 0.13f};
constexpr glm::vec3 kShoeBrown{0.32f, 0.22f, 0.15f};

// Coats and shirts in the colours the rest of the line wears, so the crowd belongs to the picture.
constexpr std::array<Outfit, FigureModel::kVariants> kOutfits{{
    {palette::kLiveryRed, kDenim, kShoeDark, 0, 0, false, false, false},
    {palette::kSteelBlue, palette::kLiveryDark, kShoeDark, 1, 1, false, false, false},
    {palette::kPlatformEdge, palette::kLiveryDark, kShoeBrown, 3, 2, true, true, true},
    {palette::kFoliageLight, palette::kWood, kShoeBrown, 2, 1, false, false, true},
    {palette::kLiveryCream, kDenim, kShoeDark, 0, 3, false, false, false},
    {kPlum, palette::kLiveryDark, kShoeDark, 1, 0, true, true, false},
    {palette::kBrick, palette::kRoofGrey * 0.6f, kShoeDark, 3, 2, false, false, true},
    {palette::kLiveryDark, palette::kRoofGrey * 0.75f, kShoeBrown, 2, 1, true, false, false},
}};

// Brings any number into the table's range. The second step is for negatives, whose remainder is
// negative in C++: with 8 variants, −1 stays −1, becomes 7 after adding 8, and remains 7.
int Wrap(int variant) { return ((variant % FigureModel::kVariants) + FigureModel::kVariants) % FigureModel::kVariants; }

const Outfit& OutfitOf(int variant) { return kOutfits[static_cast<std::size_t>(Wrap(variant))]; }

// Returns the shared mesh for a part and variant, building it on first use and keeping it until
// the program ends. The builder is not part of the cache name, so each builder needs its own
// `key`. The bent arm of variant 3 is "figure.arm.bent.3", and variants that wrap to the same
// number share an entry. Changing a returned mesh would change every figure that uses it.
std::shared_ptr<Mesh> Cached(const std::string& key, void (*build)(MeshBuilder&, const Outfit&), int variant) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    const std::string name = "figure." + key + "." + std::to_string(Wrap(variant));
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    MeshBuilder b;
    build(b, OutfitOf(variant));
    auto mesh = b.Build(name);
    cache[name] = mesh;
    return mesh;
}

// About the hips: pelvis, torso widening to the shoulders, neck, head and hair.
void Body(MeshBuilder& b, const Outfit& o) {
    b.SetColor(o.legs);
    b.AddBox({0.0f, 0.0f, 0.0f}, {0.36f, 0.2f, 0.22f});
    if (o.skirt) {
        b.SetColor(o.shirt * 0.85f);
        // Widest at the hem, 0.46, narrowing to 0.37 at the waist. It belongs to the torso's mesh,
        // so it follows the torso and not the legs.
        b.AddTaperedBox({0.0f, -0.12f, 0.0f}, {0.46f, 0.34f, 0.28f}, 0.37f);
    }
    b.SetColor(o.shirt);
    b.AddTaperedBox({0.0f, 0.33f, 0.0f}, {0.36f, 0.52f, 0.23f}, 0.44f);
    const glm::vec3 skin = kSkins[static_cast<std::size_t>(o.skin)];
    b.SetColor(skin);
    // The neck runs from 0.58 to 0.66, overlapping the torso's top at 0.59 and the head's
    // underside at 0.645, so no gap shows between them.
    b.AddBox({0.0f, 0.62f, 0.0f}, {0.1f, 0.08f, 0.1f});
    b.AddTaperedBox({0.0f, 0.76f, 0.01f}, {0.18f, 0.23f, 0.21f}, 0.21f);
    b.SetColor(kHair[static_cast<std::size_t>(o.hair)]);
    b.AddBox({0.0f, 0.885f, -0.005f}, {0.23f, 0.05f, 0.24f});
    if (o.longHair) b.AddBox({0.0f, 0.72f, -0.1f}, {0.23f, 0.32f, 0.06f});
    else b.AddBox({0.0f, 0.8f, -0.1f}, {0.23f, 0.14f, 0.05f});
}

// Hanging from the shoulder: sleeve, forearm and hand; bent, the forearm points forward.
void Arm(MeshBuilder& b, const Outfit& o, bool bent) {
    const glm::vec3 skin = kSkins[static_cast<std::size_t>(o.skin)];
    b.SetColor(o.shirt);
    b.AddBox({0.0f, -0.13f, 0.0f}, {0.1f, 0.32f, 0.11f});
    b.SetColor(o.shortSleeves ? skin : o.shirt * 0.92f);
    // Either forearm starts at the elbow, about 0.28 below the shoulder: bent it runs forward
    // along +Z, straight it runs on down.
    if (bent) b.AddBox({0.0f, -0.28f, 0.12f}, {0.085f, 0.085f, 0.26f});
    else b.AddBox({0.0f, -0.41f, 0.0f}, {0.085f, 0.26f, 0.09f});
    b.SetColor(skin);
    if (bent) b.AddBox({0.0f, -0.28f, 0.29f}, {0.075f, 0.085f, 0.08f});
    else b.AddBox({0.0f, -0.58f, 0.0f}, {0.075f, 0.08f, 0.085f});
}
// Cached takes a plain function pointer with no room for the `bent` flag, so each shape has its
// own wrapper.
void StraightArm(MeshBuilder& b, const Outfit& o) { Arm(b, o, false); }
void BentArm(MeshBuilder& b, const Outfit& o) { Arm(b, o, true); }

// From the hip to the sole; bent, the thigh points forward and the shin down from the knee.
void Leg(MeshBuilder& b, const Outfit& o, bool bent) {
    const glm::vec3 legs = o.skirt ? kSkins[static_cast<std::size_t>(o.skin)] * 0.9f : o.legs;
    b.SetColor(legs);
    if (bent) {
        // Thigh, shin and shoe put the sole at 0.43 + 0.04 = 0.47 below the hip, the hip height
        // FigureAnimation uses for Sit. Changing one means changing the other.
        b.AddBox({0.0f, 0.0f, 0.19f}, {0.15f, 0.16f, 0.54f});
        b.AddBox({0.0f, -0.2f, 0.39f}, {0.14f, 0.34f, 0.15f});
    } else {
        b.AddBox({0.0f, -0.4f, 0.0f}, {0.15f, 0.84f, 0.16f});
    }
    b.SetColor(o.shoes);
    if (bent) b.AddBox({0.0f, -0.43f, 0.44f}, {0.13f, 0.08f, 0.25f});
    else b.AddBox({0.0f, -0.86f, 0.05f}, {0.13f, 0.08f, 0.25f});
}
void StraightLeg(MeshBuilder& b, const Outfit& o) { Leg(b, o, false); }
void BentLeg(MeshBuilder& b, const Outfit& o) { Leg(b, o, true); }

// A travelling case to sit on, standing on the ground.
void Seat(MeshBuilder& b, const Outfit& o) {
    const bool dark = o.hair % 2 == 1;
    b.SetColor(dark ? palette::kLiveryDark : palette::kWood);
    // Modelled in the figure's own space with the ground at 0, so the case needs no offset. Its
    // top at 0.38 has to stay just under the seated thighs.
    b.AddBox({0.0f, 0.19f, -0.06f}, {0.5f, 0.38f, 0.26f});
    b.SetColor(palette::kUnderframe);
    b.AddBox({0.0f, 0.2f, 0.075f}, {0.46f, 0.04f, 0.02f});
}

// Creates one drawn part. The outfit's colours are in the mesh, so every part can use the same
// painted material. The parts move, so the renderer is not marked static.
GameObject* Part(const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = FigureModel::kLayer;
    auto* r = g->AddComponent<MeshRenderer>(std::move(mesh), SceneryMaterials::Painted());
    r->isStatic = false;
    return g;
}

}  // namespace

std::shared_ptr<Mesh> FigureModel::BodyMesh(int variant) { return Cached("body", Body, variant); }

std::shared_ptr<Mesh> FigureModel::ArmMesh(int variant, bool bent) {
    return bent ? Cached("arm.bent", BentArm, variant) : Cached("arm", StraightArm, variant);
}

std::shared_ptr<Mesh> FigureModel::LegMesh(int variant, bool bent) {
    return bent ? Cached("leg.bent", BentLeg, variant) : Cached("leg", StraightLeg, variant);
}

std::shared_ptr<Mesh> FigureModel::SeatMesh(int variant) { return Cached("seat", Seat, variant); }

std::shared_ptr<Mesh> FigureModel::PosedMesh(int variant, FigureAnimation::Pose pose) {
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    const int v = Wrap(variant);
    // The wrapped variant is used, so equal outfits share one merged mesh for each pose.
    const std::pair<int, int> key{v, static_cast<int>(pose)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    const FigureAnimation::Joints j = FigureAnimation::Rest(pose);
    const FigureAnimation::Placement at = FigureAnimation::Place(j);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "figure.posed." + std::to_string(v) + "." + EnumToString(pose);
    const auto matrix = [](const FigureAnimation::Frame& f) {
        // Rotates about the joint first and then moves the joint into place; the other order would
        // swing the part around the figure's origin.
        return glm::translate(glm::mat4(1.0f), f.position) * glm::mat4_cast(f.rotation);
    };
    const glm::mat4 body = matrix(at.body);
    mesh->Append(*BodyMesh(v), body);
    for (std::size_t s = 0; s < 2; ++s) {
        // Arms are placed in the body's space, so the body's matrix is applied on top; legs are
        // already in the figure's space. This has to match the parents chosen in Build.
        mesh->Append(*ArmMesh(v, j.armBent[s]), body * matrix(at.arms[s]));
        mesh->Append(*LegMesh(v, j.legsBent), matrix(at.legs[s]));
    }
    if (j.seat) mesh->Append(*SeatMesh(v), glm::mat4(1.0f));
    cache[key] = mesh;
    return mesh;
}

GameObject* FigureModel::Build(GameObject* owner, int variant) {
    const int v = Wrap(variant);
    GameObject* root = GameObject::Create("Figure", owner);
    root->layer = kLayer;
    GameObject* body = Part("Body", root, BodyMesh(v));
    // The arms hang under the body and so follow its lean and twist. The legs go under the root,
    // which keeps them free of the torso's rotation, as Place expects.
    GameObject* armLeft = Part("ArmLeft", body, ArmMesh(v, false));
    GameObject* armRight = Part("ArmRight", body, ArmMesh(v, false));
    GameObject* legLeft = Part("LegLeft", root, LegMesh(v, false));
    GameObject* legRight = Part("LegRight", root, LegMesh(v, false));
    GameObject* seat = Part("Seat", root, SeatMesh(v));
    // Starts with the idle shape and hidden; the animation puts in the current pose's mesh when
    // the figure is first far away.
    GameObject* distant = Part("Distant", root, PosedMesh(v, FigureAnimation::Pose::Idle));
    auto* seatRenderer = seat->GetComponent<MeshRenderer>();
    auto* distantRenderer = distant->GetComponent<MeshRenderer>();
    seatRenderer->SetEnabled(false);
    distantRenderer->SetEnabled(false);

    auto* animation = root->AddComponent<FigureAnimation>();
    // The parts must be handed over before Apply is called below, since it passes over any that
    // are not set. Index 0 is the left limb in both arrays, the side Place puts at −X.
    animation->variant = v;
    animation->body = body;
    animation->arms = {armLeft, armRight};
    animation->legs = {legLeft, legRight};
    animation->seat = seatRenderer;
    animation->distant = distantRenderer;
    // Standing at rest from the first frame, before the animation has run.
    animation->Apply(FigureAnimation::Rest(FigureAnimation::Pose::Idle));
    return root;
}

}  // namespace tl
