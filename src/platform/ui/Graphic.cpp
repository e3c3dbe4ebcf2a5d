/*
 * Ties a drawn element to its object: waking gives the object a rectangle and registers the
 * graphic with UiNodes, and destruction removes it again.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

namespace tl {

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
    UiNodes::Add(this);
}

void Graphic::OnDestroy() { UiNodes::Remove(this); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled() || gameObject()->destroyed()) return false;
    bool onCanvas = false;
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        // Every canvas on the way up is checked, so one disabled canvas hides everything below it.
        // A graphic with no canvas above it is not drawn.
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    }
    return onCanvas;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    const RectTransform* r = rectTransform();
    return r && r->ContainsScreenPoint(screenPoint);
}

}  // namespace tl
