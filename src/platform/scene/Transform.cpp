/*
 * Works out world values from local ones through the parent chain, and turns world values given by
 * callers back into local ones. Only local position, rotation and scale are the source of truth;
 * world setters convert through the parent and then store locally. Changes call Touch, which
 * raises the shared stamp by which kept world values are known to be out of date. The rest
 * maintains the tree, where the order of children_ is the sibling order.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace tl {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns first. QuatToEuler reads its matrix entries for exactly this
    // product, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Inverse of EulerToQuat (Y * X * Z order).
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Away from straight up or down, cos(x) is a common factor of each atan2 pair and cancels out.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90 degrees, yaw and roll turn about the same axis and can't be
        // told apart, so yaw takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0),
        // the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings angles into 0 up to but not including 360, so -30 becomes 330. A tiny negative
        // angle can round to exactly 360 here, which the next test turns into 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Needs a parent. The shared stamp is kept with the result, so ChangedSince(positionAt_) can tell
// whether it still holds.
glm::vec3 Transform::WorkOutPosition() const {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    positionAt_ = stamps_;
    positionKnown_ = true;
    return worldPosition_;
}

glm::quat Transform::WorkOutRotation() const {
    worldRotation_ = parent_->rotation() * localRotation_;
    rotationAt_ = stamps_;
    rotationKnown_ = true;
    return worldRotation_;
}

// A plain product per axis that leaves rotation out, so it is not exact for a turned child under
// an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    // Solves parent * local = world for the local rotation.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    Touch();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes the outermost parent first, then this transform's translation, rotation and scale,
    // the reverse of TransformPoint.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to almost nothing can't be undone and gives 0 instead of infinity.
    auto safe = [](float s) { return std::abs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return unrotated * glm::vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own.
        SetRotation(q * rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * q);
        Touch();
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Too close to give a direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector along the view direction fixes no roll, so +Z stands in, as when looking
    // straight up with the default up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH looks along +Z, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before the link changes, since afterwards they would be worked out through the new
    // parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 3 becomes local 2. Where the parent's scale is
        // almost 0, the world value is kept undivided.
        auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        localScale_ = glm::vec3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
    }
    owner_->OnParentChanged();
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first child that matches each part and does not go back: if the first "a" has no "b",
// "a/b" gives nullptr even if a second "a" has one. An empty path gives nullptr too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == name) return c;
        // A child's whole subtree is searched before its next sibling.
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so with four siblings the highest index is 3, which puts this one
    // last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    Engine::Get().StructureChanged();
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Also true for the transform itself. SetParent uses this walk to refuse a parent from its own
// subtree.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace tl
