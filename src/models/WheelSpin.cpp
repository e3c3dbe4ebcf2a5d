/*
 * Gathers wheel objects under a root by name, then rolls them on each late update by the distance
 * the root moved along its forward direction. AttachTo searches before adding the component, so a
 * root without matches is left unchanged.
 */
#include "models/WheelSpin.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"

namespace tl {
namespace {

void Collect(Transform& t, const std::string& prefix, float radius, std::vector<WheelSpin::Wheel>& out) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject()->name.rfind(prefix, 0) == 0) out.push_back({Ref<GameObject>(child->gameObject()), radius});
        Collect(*child, prefix, radius, out);
    }
}

}  // namespace

WheelSpin* WheelSpin::AttachTo(GameObject* root, const char* prefix, float radius) {
    std::vector<Wheel> found;
    Collect(root->transform(), prefix, radius, found);
    if (found.empty()) return nullptr;
    auto* spin = root->AddComponent<WheelSpin>();
    spin->wheels = std::move(found);
    return spin;
}

void WheelSpin::LateUpdate() {
    const Transform& t = *transform();
    const glm::vec3 at = t.position();
    if (!placed_) {
        last_ = at;
        placed_ = true;
        return;
    }
    const float moved = glm::dot(at - last_, t.forward());
    // Stored before the early return, so a jump of more than 50 is skipped once and not measured
    // again next frame.
    last_ = at;
    // Put back at its start, or standing: nothing turns.
    if (moved == 0.0f || glm::abs(moved) > 50.0f) return;
    travelled_ += moved;
    for (const Wheel& w : wheels) {
        GameObject* g = w.object.get();
        if (!g || w.radius <= 0.0f) continue;
        Transform& wt = g->transform();
        // The angle is in radians: 0.8 moved on a radius of 0.4 turns the wheel by 2.
        wt.SetLocalRotation(wt.localRotation() * glm::angleAxis(moved / w.radius, glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

}  // namespace tl
