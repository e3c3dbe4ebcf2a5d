/*
 * Mirrors 3D text labels as flat texts on a canvas. Follow creates one text per label and stores
 * the pair; LateUpdate then copies visibility, wording, colour and screen position from the label
 * to its text on each call.
 */
#include "menus/WorldLabels.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiFactory.h"

void WorldLabels::Follow(tl::TextMesh* label, int fontSize) {
    if (!label) return;
    // Only the starting text and size are set here; the position stays at zero until LateUpdate
    // places it. A font size of 40 gives a box 104 units high.
    tl::GameObject* g = tl::UiFactory::CreateText(label->gameObject()->name + "Label", gameObject(), label->text, {0, 0},
                                                  {320, static_cast<float>(fontSize) * 2.6f}, fontSize);
    auto* text = g->GetComponent<tl::Text>();
    text->alignment = tl::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    // Overflow in both directions lets wording longer than the box still show whole.
    text->horizontalOverflow = tl::HorizontalWrapMode::Overflow;
    text->verticalOverflow = tl::VerticalWrapMode::Overflow;
    entries_.push_back({label, text});
}

void WorldLabels::LateUpdate() {
    const tl::Camera* camera = tl::Camera::main();
    for (const Entry& e : entries_) {
        tl::Text* shown = e.shown.get();
        if (!shown) continue;
        const tl::TextMesh* source = e.source.get();
        // Without a main camera or a live label there is nothing to place, so the text is hidden
        // but its entry stays and can show again.
        const bool on = camera && source && source->isActiveAndEnabled();
        if (shown->gameObject()->activeSelf() != on) shown->gameObject()->SetActive(on);
        if (!on) continue;
        if (shown->text != source->text) shown->text = source->text;
        shown->color = source->color;
        // Screen pixels from the bottom left are the canvas's own world units.
        const glm::vec3 s = camera->WorldToScreenPoint(source->transform()->position());
        shown->transform()->SetPosition({s.x, s.y, 0.0f});
    }
}
