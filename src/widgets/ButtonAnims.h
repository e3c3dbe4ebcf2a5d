#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class MoveUIBase;

// A page or pop-up: plays the entry animations of all its animated elements together, and
// their exit animations, dimming the screen behind it while it shows when asked to.
class ButtonAnims : public tl::Component {
public:
    // The animated elements among the active children (this object included).
    std::vector<tl::Ref<MoveUIBase>> _buttons;
    bool blackScreen = false;
    // The dimming layer: its picture is switched on with the entry and off with the exit.
    tl::Ref<tl::GameObject> _blackTexture;
    bool mb_IsOnStart = false;
    bool firstTime = false;

    void CallAllAnims();
    void ReverseAll();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void CollectElements();
    void SetDimming(bool on);
};
