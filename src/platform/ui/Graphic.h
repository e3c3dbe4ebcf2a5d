#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace tl {

class Canvas;
class RectTransform;

// Something drawn on a canvas inside its rectangle: the base of images and text labels.
// A graphic draws while its component is enabled, its object is active and every canvas
// above it is enabled. The renderer draws drawColor(): the graphic's own colour times the
// tint its button or slider gives it for being pressed, highlighted or disabled.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Receives pointer hits (and so blocks whatever lies under it).
    bool raycastTarget = true;
    // Set by the selectable that uses this graphic as its target; white otherwise.
    Color tint = Color::white();

    Color drawColor() const { return color * tint; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;
    // Drawn this frame: enabled, active, and no disabled canvas above it.
    bool IsDrawn() const;
    // Whether a screen point hits this graphic (inside its rectangle).
    virtual bool Raycast(glm::vec2 screenPoint) const;

    // Subclasses that wake or go themselves must call these.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tl
