#pragma once

#include "platform/scene/Component.h"

// On the horn button: the horn sounds while the button is held, and every frame it is held
// the level controller hears of it (a horn zone wants the horn).
class HornCheckScript : public tl::Component {
public:
    bool isHornClick = false;

    void OnPointerDown(const tl::PointerEventData& event) override;
    void OnPointerUp(const tl::PointerEventData& event) override;
    void Update() override;
};
