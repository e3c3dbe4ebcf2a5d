#include "models/WeatherParticles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "models/Noise.h"
#include "models/Palette.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace tl {
namespace {

constexpr float kNearestToEye = 1.5f;  // metres


float Wrap(float v, float centre, float half) {
    const float span = 2.0f * half;
    float t = std::fmod(v - centre + half, span);
    if (t < 0.0f) t += span;
    return centre - half + t;
}

float SegmentDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 q = a + ab * t;
    return std::hypot(p.x - q.x, p.z - q.z);
}

std::shared_ptr<Material> ParticleMaterial(WeatherParticles::Kind kind) {
    auto m = std::make_shared<Material>(kind == WeatherParticles::Kind::Snow ? "Snowflakes" : "Raindrops", Material::Shader::Unlit);
    m->doubleSided = true;
    return m;
}

}  // namespace

WeatherParticles* WeatherParticles::Attach(GameObject* owner, Kind kind, int count, float fogBoost) {
    GameObject* g = GameObject::Create("Particles", owner);
    // Built in world space.
    g->transform().SetPosition(glm::vec3(0.0f));
    g->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    g->transform().SetLocalScale(glm::vec3(1.0f));
    auto* particles = g->AddComponent<WeatherParticles>();
    particles->kind = kind;
    particles->count = std::clamp(count, 1, 400);
    particles->fogBoost = fogBoost;
    particles->mesh_ = std::make_shared<Mesh>();
    particles->mesh_->name = kind == Kind::Snow ? "Snowflakes" : "Raindrops";
    g->AddComponent<MeshRenderer>(particles->mesh_, ParticleMaterial(kind));
    return particles;
}

glm::vec3 WeatherParticles::Half() const { return kind == Kind::Snow ? glm::vec3(15.0f, 9.0f, 15.0f) : glm::vec3(12.0f, 8.0f, 12.0f); }

void WeatherParticles::Seed(glm::vec3 eye) {
    const glm::vec3 half = Half();
    positions_.resize(static_cast<std::size_t>(count));
    phases_.resize(positions_.size());
    for (int i = 0; i < count; ++i) {
        const glm::vec3 u{noise::Hash(i, 1, 31u), noise::Hash(i, 2, 31u), noise::Hash(i, 3, 31u)};
        positions_[static_cast<std::size_t>(i)] = eye + (u * 2.0f - 1.0f) * half;
        phases_[static_cast<std::size_t>(i)] = noise::Hash(i, 4, 31u) * 6.2832f;
    }
    // Colours, normals and triangles never change; only the corners move.
    Mesh& m = *mesh_;
    const std::size_t n = positions_.size() * 3;
    // Unlit, but not glowing: as bright as the light of the scene allows.
    const RenderSettings& rs = RenderSettings::Current();
    const float light = std::clamp(std::max({rs.ambientSkyColor.r, rs.ambientSkyColor.g, rs.ambientSkyColor.b}) * 2.2f, 0.3f, 1.0f);
    const glm::vec3 base = (kind == Kind::Snow ? palette::kSnow : palette::kRain) * light;
    const glm::u8vec4 colour(static_cast<std::uint8_t>(base.r * 255.0f), static_cast<std::uint8_t>(base.g * 255.0f),
                             static_cast<std::uint8_t>(base.b * 255.0f), 255);
    m.positions.assign(n, eye);
    m.normals.assign(n, glm::vec3(0.0f, 1.0f, 0.0f));
    m.colors.assign(n, colour);
    m.indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) m.indices[i] = static_cast<std::uint32_t>(i);
    seeded_ = true;
}

void WeatherParticles::Step(float dt, glm::vec3 eye, glm::vec3 forward) {
    if (!mesh_) return;
    if (!seeded_ || positions_.size() != static_cast<std::size_t>(count)) Seed(eye);
    time_ += dt;
    const glm::vec3 half = Half();
    glm::vec3 right = glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f));
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = glm::normalize(glm::cross(right, forward));
    const bool snow = kind == Kind::Snow;
    const glm::vec3 fall = snow ? glm::vec3(0.3f, -1.3f, 0.2f) : glm::vec3(1.2f, -15.0f, 0.6f);
    const glm::vec3 streak = glm::normalize(fall);
    // Shelters near the camera only.
    std::vector<const Shelter*> near;
    for (const Shelter& s : shelters)
        if (SegmentDistance(eye, s.from, s.to) < s.radius + glm::length(half)) near.push_back(&s);
    Mesh& m = *mesh_;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        glm::vec3& p = positions_[i];
        p += fall * dt;
        if (snow) {
            const float sway = std::sin(time_ * 1.3f + phases_[i]);
            p.x += sway * 0.5f * dt;
            p.z += std::cos(time_ * 0.9f + phases_[i]) * 0.4f * dt;
        }
        p = {Wrap(p.x, eye.x, half.x), Wrap(p.y, eye.y, half.y), Wrap(p.z, eye.z, half.z)};
        // A flake right at the lens would fill a good part of the screen as a blunt triangle.
        bool covered = glm::distance(p, eye) < kNearestToEye;
        for (const Shelter* s : near)
            if (p.y < std::max(s->from.y, s->to.y) + s->top && SegmentDistance(p, s->from, s->to) < s->radius) covered = true;
        glm::vec3* corner = &m.positions[i * 3];
        if (covered) {
            corner[0] = corner[1] = corner[2] = p;  // nothing to draw
            continue;
        }
        if (snow) {
            const float size = 0.05f + 0.05f * std::fabs(std::sin(phases_[i] * 3.0f));
            corner[0] = p + up * size;
            corner[1] = p - up * (size * 0.5f) + right * (size * 0.87f);
            corner[2] = p - up * (size * 0.5f) - right * (size * 0.87f);
        } else {
            const float length = 0.55f, width = 0.018f;
            corner[0] = p - streak * length;
            corner[1] = p + right * width;
            corner[2] = p - right * width;
        }
    }
    m.MarkChanged();
}

void WeatherParticles::LateUpdate() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Transform& t = camera->gameObject()->transform();
    Step(std::min(Time::deltaTime(), 0.1f), t.position(), t.forward());
}

namespace {

// The haze of every weather that is falling: the scene's own density times the strongest
// boost among them, back to the scene's own when none falls. Shared, so that snow and rain
// switching on and off in any order always end where they began.
struct Haze {
    std::vector<const WeatherParticles*> falling;
    float clear = 0.0f;    // the scene's own density
    float applied = -1.0f;  // what we last set
};
Haze& SharedHaze() {
    static Haze haze;
    return haze;
}

void ApplyHaze() {
    Haze& h = SharedHaze();
    RenderSettings& rs = RenderSettings::Current();
    float boost = 1.0f;
    for (const WeatherParticles* w : h.falling) boost = std::max(boost, w->fogBoost);
    rs.fogDensity = h.clear * boost;
    h.applied = rs.fogDensity;
}

}  // namespace

void WeatherParticles::OnEnable() {
    Haze& h = SharedHaze();
    RenderSettings& rs = RenderSettings::Current();
    // The scene has set its fog anew since we last touched it (a new level): start from it.
    if (h.falling.empty() || rs.fogDensity != h.applied) {
        h.falling.clear();
        h.clear = rs.fogDensity;
    }
    h.falling.push_back(this);
    ApplyHaze();
}

void WeatherParticles::OnDisable() {
    Haze& h = SharedHaze();
    const auto it = std::find(h.falling.begin(), h.falling.end(), this);
    if (it == h.falling.end()) return;
    h.falling.erase(it);
    // Only undo our own change: another scene may have set its fog since.
    if (RenderSettings::Current().fogDensity == h.applied) ApplyHaze();
}

}  // namespace tl
