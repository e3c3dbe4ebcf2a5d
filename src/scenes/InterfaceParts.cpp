/*
 * Creates labels and pictures through UiFactory, then sets their colour and stops them from
 * catching touches, and pins existing elements to a point of their parent.
 */
#include "scenes/InterfaceParts.h"

#include "localization/UITextObserver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace tl::parts {

GameObject* Anchor(GameObject* g, glm::vec2 anchor, glm::vec2 position) {
    RectTransform* rt = RectTransform::Of(g);
    // Minimum and maximum anchor are the same point, so the element keeps its own size instead of
    // stretching with its parent; the position is then an offset from that point.
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    return g;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, glm::vec2 position, glm::vec2 size,
            int fontSize, Color color) {
    auto* t = UiFactory::CreateText(name, parent, text, position, size, fontSize)->GetComponent<Text>();
    t->color = color;
    t->raycastTarget = false;
    UITextObserver::BindWhereKey(t->gameObject(), text);
    return t;
}

Image* Picture(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size, Color color) {
    auto* i = UiFactory::CreateImage(name, parent, position, size)->GetComponent<Image>();
    i->color = color;
    i->raycastTarget = false;
    return i;
}

}  // namespace tl::parts
