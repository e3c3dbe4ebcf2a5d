/*
 * Builds and plays a crash effect made of a flash, smoke puffs and flying debris. Build creates
 * all the objects once and gives each its own drift, size and spin from hashed numbers. Pose then
 * works out the whole picture from the seconds since the crash, and LateUpdate moves that time
 * forward until kLifetime. No step depends on the pose before it, so a given time can be posed
 * directly.
 */
#include "models/CrashBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tl {
namespace {

constexpr float kGravity = 9.81f;
// The pieces come to rest this far below the burst's origin (the contact point sits at about
// the height of the train's buffers).
constexpr float kGroundBelow = 1.2f;

// Each property uses its own salt, so that one piece's direction, speed and size are not tied
// together; reusing a salt would link them.
float U(int i, int salt) { return noise::Hash(i, salt, 913u); }

std::shared_ptr<Mesh> PuffMesh() {
    // Built on first use and then shared by every puff of every burst, so its shape must not be
    // changed for one of them.
    static std::shared_ptr<Mesh> mesh;
    if (!mesh) {
        MeshBuilder b;
        b.SetColor(glm::vec3(1.0f));
        b.AddSphere({0, 0, 0}, 1.0f, 6, 10);
        mesh = b.Build("CrashSmoke");
    }
    return mesh;
}

std::shared_ptr<Mesh> PieceMesh(int kind) {
    static std::shared_ptr<Mesh> meshes[3];
    // Kinds repeat in threes, so pieces 0, 3 and 6 share the panel mesh; differences in size come
    // from each piece's scale.
    std::shared_ptr<Mesh>& mesh = meshes[kind % 3];
    if (!mesh) {
        MeshBuilder b;
        if (kind % 3 == 0) {
            // A torn panel.
            b.SetColor(glm::vec3(0.55f, 0.56f, 0.58f));
            b.AddBox({0, 0, 0}, {1.0f, 0.12f, 0.7f});
        } else if (kind % 3 == 1) {
            // A scorched lump.
            b.SetColor(glm::vec3(0.16f, 0.15f, 0.14f));
            b.AddBox({0, 0, 0}, {0.6f, 0.5f, 0.5f});
        } else {
            // A bright painted shard.
            b.SetColor(palette::kLampRed * 0.85f);
            b.AddTaperedBox({0, 0, 0}, {0.8f, 0.3f, 0.4f}, 0.2f);
        }
        mesh = b.Build("CrashDebris" + std::to_string(kind % 3));
    }
    return mesh;
}

std::shared_ptr<Material> SmokeMaterial(int i) {
    // Each puff needs a material of its own because Pose writes a different colour and opacity
    // into each one. The alpha starts at 0, so nothing shows until Pose sets it.
    auto m = std::make_shared<Material>("CrashSmoke" + std::to_string(i), Material::Shader::Lit);
    m->blend = Material::Blend::Transparent;
    const float grey = 0.10f + 0.14f * U(i, 7);
    m->color = glm::vec4(grey, grey, grey * 0.96f, 0.0f);
    return m;
}

}  // namespace

GameObject* CrashBurst::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("CrashBurst", parent);
    auto* burst = root->AddComponent<CrashBurst>();

    GameObject* flash = GameObject::Create("Flash", root);
    {
        MeshBuilder b;
        b.SetColor(glm::vec3(1.0f, 0.78f, 0.35f));
        b.AddSphere({0, 0, 0}, 1.0f, 5, 8);
        burst->flashMaterial_ = std::make_shared<Material>("CrashFlash", Material::Shader::Unlit);
        burst->flashMaterial_->blend = Material::Blend::Additive;
        flash->AddComponent<MeshRenderer>(b.Build("CrashFlash"), burst->flashMaterial_);
    }
    burst->flash_ = flash;

    for (int i = 0; i < kPuffs; ++i) {
        GameObject* g = GameObject::Create("Smoke" + std::to_string(i), root);
        auto material = SmokeMaterial(i);
        g->AddComponent<MeshRenderer>(PuffMesh(), material);
        const float a = U(i, 1) * 6.2832f;
        const float out = 0.4f + 1.0f * U(i, 2);
        // The material's colour is copied as the puff's smoke colour, since Pose overwrites the
        // material and needs the original to fade back to. The delay's i % 4 factor lets puffs 0,
        // 4, 8 and so on start at once while the others follow in a stagger.
        burst->puffs_.push_back({Ref<GameObject>(g), material, glm::vec3(material->color),
                                 glm::vec3(std::cos(a) * out, 1.6f + 2.6f * U(i, 3), std::sin(a) * out),
                                 0.3f * U(i, 4) * static_cast<float>(i % 4), 0.7f + 0.8f * U(i, 5)});
    }
    for (int i = 0; i < kPieces; ++i) {
        GameObject* g = GameObject::Create("Debris" + std::to_string(i), root);
        g->AddComponent<MeshRenderer>(PieceMesh(i), SceneryMaterials::Painted());
        const float a = U(i, 11) * 6.2832f;
        const float out = 3.0f + 7.0f * U(i, 12);
        burst->pieces_.push_back({Ref<GameObject>(g),
                                  glm::vec3(std::cos(a) * out, 4.0f + 7.0f * U(i, 13), std::sin(a) * out),
                                  glm::vec3(U(i, 14) - 0.5f, U(i, 15) - 0.5f, U(i, 16) - 0.5f) * 14.0f,
                                  0.4f + 0.8f * U(i, 17)});
    }
    // Sets the first frame: the flash lit at scale 1.5, the puffs still hidden because their age
    // is not above zero, and the debris at the origin.
    burst->Pose(0.0f);
    return root;
}

float CrashBurst::smokeTop() const {
    float top = 0.0f;
    for (const Puff& p : puffs_) {
        if (const GameObject* g = p.object.get()) {
            const Transform& t = g->transform();
            // The puff mesh is a sphere of radius 1, so its scale is its radius and centre plus
            // scale is its top edge, in the root's local units.
            top = std::max(top, t.localPosition().y + t.localScale().y);
        }
    }
    return top;
}

void CrashBurst::Pose(float seconds) {
    elapsed_ = seconds;
    // A negative time is posed like zero, though elapsed_ keeps the value as given.
    const float t = std::max(0.0f, seconds);

    if (GameObject* flash = flash_.get()) {
        // A short, bright flash that swells as it dies.
        const float life = 0.35f;
        const bool lit = t < life;
        if (flash->activeSelf() != lit) flash->SetActive(lit);
        if (lit) {
            // Halfway, at 0.175 s, the scale is 4 and the colour is at half strength. The blend is
            // additive, so darkening the colour is what fades the flash.
            flash->transform().SetLocalScale(glm::vec3(1.5f + 5.0f * t / life));
            flashMaterial_->color = glm::vec4(glm::vec3(1.0f - t / life), 1.0f);
        }
    }

    for (std::size_t i = 0; i < puffs_.size(); ++i) {
        Puff& p = puffs_[i];
        GameObject* g = p.object.get();
        if (!g) continue;
        const float age = t - p.delay;
        const bool shown = age > 0.0f && age < kLifetime;
        if (g->activeSelf() != shown) g->SetActive(shown);
        if (!shown) continue;
        // Billows up fast, then slows and spreads while it thins out; the first puffs start as
        // fire and darken to smoke.
        const float rise = 1.0f - std::exp(-age / 0.8f);
        g->transform().SetLocalPosition(p.drift * (2.6f * rise) + glm::vec3(0.0f, age * 0.6f, 0.0f));
        g->transform().SetLocalScale(glm::vec3(p.size * (0.7f + 1.8f * rise)));
        // Dividing by the time left after the delay makes every puff reach zero at the same
        // moment, when t equals kLifetime, however late it started. The clamp holds it there if
        // the last step goes past that.
        const float thin = std::clamp(1.0f - age / (kLifetime - p.delay), 0.0f, 1.0f);
        const float burning = static_cast<int>(i) < kFirePuffs ? std::clamp(1.0f - age / 0.9f, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 rgb = glm::mix(p.smoke, glm::vec3(1.0f, 0.52f, 0.12f), burning);
        // The square root keeps smoke dense for longer: with a quarter of thin left, opacity is
        // still half of 0.85. The last factor fades the puff in over its first 0.1 s so that it
        // doesn't pop into view.
        p.material->color = glm::vec4(rgb, 0.85f * std::sqrt(thin) * std::min(1.0f, age / 0.1f));
    }

    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        GameObject* g = p.object.get();
        if (!g) continue;
        const bool shown = t < kLifetime;
        if (g->activeSelf() != shown) g->SetActive(shown);
        if (!shown) continue;
        // Thrown out on a parabola until it lands, then lying where it fell.
        const float landing = (p.velocity.y + std::sqrt(p.velocity.y * p.velocity.y + 2.0f * kGravity * kGroundBelow)) / kGravity;
        // Position and rotation both use this capped time, so a piece stops moving and spinning at
        // the same instant.
        const float flight = std::min(t, landing);
        glm::vec3 at = p.velocity * flight;
        at.y -= 0.5f * kGravity * flight * flight;
        g->transform().SetLocalPosition(at);
        // The quaternion is built from Euler angles in radians, so spin is in radians per second
        // about each axis.
        g->transform().SetLocalRotation(glm::quat(p.spin * flight));
        g->transform().SetLocalScale(glm::vec3(p.size));
    }
}

void CrashBurst::LateUpdate() {
    // The check comes before the step, so the final pose is at or just past kLifetime, which hides
    // the debris and leaves the smoke fully transparent. Each step is capped at 0.1 s, so a
    // half-second stall slows the burst instead of skipping most of it.
    if (elapsed_ >= kLifetime) return;
    // Unscaled: the crash pop-up may hold the game's time still.
    Pose(elapsed_ + std::min(Time::unscaledDeltaTime(), 0.1f));
}

}  // namespace tl
