#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace tl {

// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// anchorMin / anchorMax are fractions of the parent's rectangle; anchoredPosition is the
// pivot's offset from the anchor reference point (the anchors blended by the pivot); the
// size is (anchorMax - anchorMin) * parent size + sizeDelta. The element's Transform
// carries the resulting local position, so moving the Transform (a tween, game code) moves
// the element and anchoredPosition reads back the new place. When the parent's rectangle
// changes (screen resize, a new size), children keep their anchored positions, as
// interfaces built on anchors expect.
//
// On screen-space canvases world units are screen pixels (origin bottom-left), so
// worldCorners() are screen pixels there; on world-space canvases they are world positions.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    glm::vec3 anchoredPosition3D() const;
    // offsetMin / offsetMax: the lower-left / upper-right corner's offset from its anchor.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    // Every setter keeps the anchored position and refits the children.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent with the given margins (all 0: fill the parent).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in this element's own space, relative to its pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // The screen-aligned bounds of the world corners (screen pixels on screen-space canvases).
    Rect screenRect() const;
    // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A screen point in this element's own space, relative to its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    // A point of this element's own space (relative to its pivot) on the screen.
    glm::vec2 LocalToScreen(glm::vec2 localPoint) const;

    // The rectangle transform of an object, or nullptr.
    static RectTransform* Of(const GameObject* object);
    // The object's rectangle transform, added when missing.
    static RectTransform* Ensure(GameObject* object);

    // Lays the children out again after this rectangle changed. Setters call it; the canvas
    // calls it when the screen changes.
    void RefitChildren();
    // A count over all rectangles that moves on whenever any anchor, pivot or size changes.
    static std::uint64_t Version() { return version_; }

    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec2 AnchorReference() const;
    Rect ParentRect() const;
    void AdoptParent();
    void Refit();

    static inline std::uint64_t version_ = 0;
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // The anchor reference the local position was last related to, and under which parent.
    mutable glm::vec2 anchorRef_{0.0f};
    mutable const Transform* refParent_ = nullptr;
    mutable bool refValid_ = false;
};

}  // namespace tl
