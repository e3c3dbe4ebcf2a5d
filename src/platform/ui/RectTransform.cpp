/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and keeps the
 * Transform's local position in step. Rectangles are worked out on request by walking up through
 * the parents, while the position lives in the Transform and anchorRef_ remembers the anchor point
 * it was last related to. Setters read the old anchored position, change the layout values, renew
 * the reference, write the position back and then refit the children, in that order.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiNodes.h"

namespace tl {

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // The UiNodes entry is tried first. An object without a registered rectangle falls back to a
    // component search.
    if (const UiNodes::Node* n = UiNodes::Find(object); n && n->rect) return n->rect;
    return object->GetComponent<RectTransform>();
}

void RectTransform::Awake() { UiNodes::Add(this); }
void RectTransform::OnDestroy() { UiNodes::Remove(this); }

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (RectTransform* r = object->GetComponent<RectTransform>()) return r;
    return object->AddComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = Of(gameObject()->parent());
    // Without a parent rectangle the anchors contribute nothing, so the size is just sizeDelta.
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Rect parent = ParentRect();
    // With anchors 0 to 1, a parent 800 wide and a sizeDelta of -20, the width is 780, and a pivot
    // of 0.5 puts the left edge at -390.
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    // Anchors 0.2 and 0.6 with pivot 0.5 blend to 0.4. In a parent from -400 to 400 that is -400 +
    // 320 = -80.
    const glm::vec2 blend = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + blend * parent.size();
}

// The local position is related to the anchors of the parent the element has now. After a
// move to another parent the element keeps its local position (and so its place when the
// world position was kept), and its anchored position is read against the new parent.
void RectTransform::AdoptParent() {
    const Transform* parent = transform()->parent();
    if (refValid_ && refParent_ == parent) return;
    anchorRef_ = AnchorReference();
    refParent_ = parent;
    refValid_ = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Even a read may first have to relate the position to a new parent, which updates the cached
    // reference.
    const_cast<RectTransform*>(this)->AdoptParent();
    const glm::vec3& p = transform()->localPosition();
    return glm::vec2(p.x, p.y) - anchorRef_;
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    const glm::vec2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    AdoptParent();
    glm::vec3 p = transform()->localPosition();
    p.x = anchorRef_.x + v.x;
    p.y = anchorRef_.y + v.y;
    transform()->SetLocalPosition(p);
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    SetAnchoredPosition({v.x, v.y});
    glm::vec3 p = transform()->localPosition();
    p.z = v.z;
    transform()->SetLocalPosition(p);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Read before the anchors change, while the old reference still applies.
    const glm::vec2 kept = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    ++version_;
    // Renewed by hand, because AdoptParent keeps the cached reference as long as the parent is the
    // same.
    anchorRef_ = AnchorReference();
    SetAnchoredPosition(kept);
    RefitChildren();
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 kept = anchoredPosition();
    pivot_ = v;
    ++version_;
    // The reference depends on the pivot too whenever the two anchors differ, so it is renewed
    // before the kept position is written back.
    anchorRef_ = AnchorReference();
    SetAnchoredPosition(kept);
    RefitChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ++version_;
    RefitChildren();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Moves the lower-left corner and holds the upper-right one. With pivot 0.5, position 10 and
    // size 100, the offsets are -40 and 60. Setting the minimum to -20 gives size 80 and position
    // 20, and the maximum stays 60.
    const glm::vec2 offset = v - offsetMin();
    const glm::vec2 ap = anchoredPosition();
    sizeDelta_ -= offset;
    ++version_;
    SetAnchoredPosition(ap + offset * (glm::vec2(1.0f) - pivot_));
    RefitChildren();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    const glm::vec2 ap = anchoredPosition();
    sizeDelta_ += offset;
    ++version_;
    // The pivot takes its share of the growth, so the lower-left corner stays put.
    SetAnchoredPosition(ap + offset * pivot_);
    RefitChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect parent = ParentRect();
    glm::vec2 d = sizeDelta_;
    // Solves the size formula for sizeDelta: a width of 300 with anchors 0 to 0.5 in a parent 800
    // wide needs 300 - 400 = -100.
    d[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetOffsetMin({left, bottom});
    // Offsets grow to the right and upwards, so a right or top margin of 10 is an offset of -10.
    SetOffsetMax({-right, -top});
}

void RectTransform::Refit() {
    const Transform* parent = transform()->parent();
    if (!refValid_ || refParent_ != parent) {
        AdoptParent();
    } else {
        const glm::vec2 now = AnchorReference();
        // Shifts the element by as much as its reference moved, which keeps its anchored position.
        // Anchored to the right edge of a centred parent that grows from 800 to 1000, it moves 100
        // to the right.
        if (now != anchorRef_) {
            glm::vec3 p = transform()->localPosition();
            p.x += now.x - anchorRef_.x;
            p.y += now.y - anchorRef_.y;
            transform()->SetLocalPosition(p);
            anchorRef_ = now;
        }
    }
    RefitChildren();
}

void RectTransform::RefitChildren() {
    for (Transform* child : transform()->children()) {
        // A child without a rectangle is skipped together with everything below it.
        if (RectTransform* r = Of(child->gameObject())) r->Refit();
    }
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform()->localToWorldMatrix();
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() const {
    const auto c = worldCorners();
    glm::vec2 lo(c[0].x, c[0].y), hi = lo;
    // Under rotation or mirroring any corner can be the outermost, so all of them are compared.
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p.x, p.y));
        hi = glm::max(hi, glm::vec2(p.x, p.y));
    }
    return Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    // The screen point is a line along the view axis; meet it with the element's plane.
    const glm::mat4 inv = glm::inverse(transform()->localToWorldMatrix());
    const glm::vec4 origin = inv * glm::vec4(screenPoint, 0.0f, 1.0f);
    const glm::vec4 dir = inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // The plane is seen edge-on and there is no single meeting point, so the point is returned
    // without sliding it along the axis.
    if (std::abs(dir.z) < 1e-9f) return {origin.x, origin.y};
    const float t = -origin.z / dir.z;
    return {origin.x + dir.x * t, origin.y + dir.y * t};
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 localPoint) const {
    const glm::vec4 w = transform()->localToWorldMatrix() * glm::vec4(localPoint, 0.0f, 1.0f);
    return {w.x, w.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    // A collapsed element (scale 0 on an axis) covers nothing.
    if (std::abs(glm::determinant(glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])))) < 1e-12f) return false;
    const glm::vec2 local = ScreenToLocal(screenPoint);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    return rect().Contains(local);
}

}  // namespace tl
