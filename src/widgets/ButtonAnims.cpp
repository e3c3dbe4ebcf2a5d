/*
 * Gathers the MoveUIBase elements under this object and starts their entry or exit animations in
 * one pass, after switching the dimming layer if blackScreen is set. The list holds references
 * that are tested before use, so an element that has gone is skipped. A missing dimming layer logs
 * a warning and the animations still run.
 */
#include "widgets/ButtonAnims.h"

#include "widgets/MoveUIBase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Graphic.h"

void ButtonAnims::CollectElements() {
    _buttons.clear();
    for (MoveUIBase* m : gameObject()->GetComponentsInChildren<MoveUIBase>()) _buttons.emplace_back(m);
}

// The list is filled as soon as the group exists, so a pop-up asked to show before its
// first frame still animates its elements.
void ButtonAnims::Awake() { CollectElements(); }

void ButtonAnims::OnEnable() {
    if (!firstTime) firstTime = true;
}

void ButtonAnims::Start() {
    // Collected again to pick up elements added or activated since Awake.
    CollectElements();
    if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::SetDimming(bool on) {
    tl::GameObject* dim = _blackTexture.get();
    if (!dim) {
        tl::Log::Warning("ButtonAnims on " + gameObject()->name + " has no dimming layer to switch");
        return;
    }
    tl::Graphic* picture = dim->GetComponent<tl::Graphic>();
    if (!picture) {
        tl::Log::Warning("ButtonAnims on " + gameObject()->name + ": the dimming layer " + dim->name +
                         " has no picture");
        return;
    }
    picture->SetEnabled(on);
}

void ButtonAnims::CallAllAnims() {
    if (blackScreen) SetDimming(true);
    // The loop runs over a copy, so refilling _buttons during a call cannot invalidate it.
    const auto elements = _buttons;
    for (const auto& m : elements) {
        if (MoveUIBase* e = m.get()) e->CallStart();
    }
}

void ButtonAnims::ReverseAll() {
    if (blackScreen) SetDimming(false);
    const auto elements = _buttons;
    for (const auto& m : elements) {
        if (MoveUIBase* e = m.get()) e->Reverse();
    }
}
