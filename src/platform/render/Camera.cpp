/*
 * Turns a camera's settings and its object's transform into matrices, a pixel viewport and
 * conversions between world and screen points. The viewport gives the aspect ratio, which shapes
 * the projection, and the point conversions build on these, so a change to viewport rounding
 * shifts them too. Cameras enter a shared registry on construction, and the two static lookups
 * filter it afresh on each call. Matrices are not cached: they follow the screen size and
 * transform of the moment.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/ui/Screen.h"
#include "platform/scene/GameObject.h"

namespace tl {

Camera::Camera() { ComponentRegistry<Camera>::Add(this); }
Camera::~Camera() { ComponentRegistry<Camera>::Remove(this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : ComponentRegistry<Camera>::All()) {
        if (c->gameObject() && c->isActiveAndEnabled() && !c->gameObject()->destroyed()) out.push_back(c);
    }
    // Removal from the registry moves its last entry into the gap, so registry order can change.
    // The instance ID breaks ties in depth and keeps the drawing order stable between frames.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : ComponentRegistry<Camera>::All()) {
        if (!c->gameObject() || !c->isActiveAndEnabled() || c->gameObject()->destroyed()) continue;
        if (!c->CompareTag("MainCamera")) continue;
        // The lowest instance ID wins, so the choice does not depend on registry order when
        // several cameras carry the tag.
        if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
    }
    return best;
}

glm::ivec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    const int x0 = static_cast<int>(std::lround(r.x * w));
    const int y0 = static_cast<int>(std::lround(r.y * h));
    // The edges are rounded, not the size, so neighbouring viewports meet without a gap or
    // overlap. On a screen 1001 wide, a left half ends at 501 and a right half starts at 501,
    // giving widths of 501 and 500.
    const int x1 = static_cast<int>(std::lround(std::min(r.x + r.z, 1.0f) * w));
    const int y1 = static_cast<int>(std::lround(std::min(r.y + r.w, 1.0f) * h));
    // At least one pixel each way, which also keeps aspect() from dividing by zero.
    return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

float Camera::aspect() const {
    const glm::ivec4 p = pixelRect();
    return static_cast<float>(p.z) / static_cast<float>(p.w);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = gameObject()->transform();
    // The inverse of the camera's position and rotation (its scale never distorts the view),
    // then Z turned around: the world looks along +Z, the device along -Z.
    const glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::mat4 Camera::projectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    // Near must stay above zero for the perspective divide, and far must lie beyond near, or the
    // depth range collapses.
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float hh = orthographicSize, hw = orthographicSize * aspect();
        return glm::ortho(-hw, hw, -hh, hh, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect(), n, f);
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    // Points level with the camera would divide by zero. A point behind it keeps its negative w
    // and comes out mirrored, so callers must check that the returned z is positive.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // From -1..1 to 0..1. The view looks along -Z, so negating eye.z gives a positive distance in
    // front.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::ivec4 p = pixelRect();
    return {static_cast<float>(p.x) + v.x * static_cast<float>(p.z), static_cast<float>(p.y) + v.y * static_cast<float>(p.w), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec4 p = pixelRect();
    const glm::vec2 ndc((screen.x - static_cast<float>(p.x)) / static_cast<float>(p.z) * 2.0f - 1.0f,
                        (screen.y - static_cast<float>(p.y)) / static_cast<float>(p.w) * 2.0f - 1.0f);
    const Transform& t = gameObject()->transform();
    const glm::quat r = t.rotation();
    glm::vec3 local;
    if (orthographic) {
        local = glm::vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z);
    } else {
        const float halfH = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
        // At distance 1 the view reaches halfH up and down; scaling by screen.z gives the offset
        // at that depth. The angle limits must match projectionMatrix(), or this stops being its
        // inverse.
        local = glm::vec3(ndc.x * halfH * aspect(), ndc.y * halfH, 1.0f) * screen.z;
    }
    return t.position() + r * local;
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
    // Two points under the same pixel, one unit apart in depth, give the direction for both
    // projections: parallel rays when orthographic, spreading rays in perspective.
    const glm::vec3 a = ScreenToWorldPoint({screen, nearClipPlane});
    const glm::vec3 b = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
    origin = a;
    direction = glm::normalize(b - a);
}

}  // namespace tl
