#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/ui/Color.h"

namespace tl {
class Graphic;
class Text;
}  // namespace tl

// One animated element of a menu page or pop-up: it slides in from a side, pops up from a
// small scale, shrinks, or fades in, and plays the same backwards on exit. A sliding element
// is placed off its resting place when it is created, so it is out of sight until its
// group's entry animations run; `_val` remembers where it rests. Positions are world
// positions (screen pixels on screen-space canvases).
class MoveUIBase : public tl::Component {
public:
    bool xDir = false;
    bool yDir = false;
    bool left = false;
    bool up = false;
    bool scale = false;
    bool popup = false;
    bool directPlay = false;
    float distance = 0.0f;
    float time = 0.0f;
    float delay = 0.0f;
    float revdelay = 0.0f;
    float alphaVal = 0.0f;
    float _val = 0.0f;
    tl::Ease effectType = tl::Ease::Linear;
    tl::LoopType loopType = tl::LoopType::Once;
    int addValue = 0;
    glm::vec3 _pos{0.0f};
    bool alphaFade = false;
    bool withReverse = false;
    bool moveToPos = false;
    bool IsText = false;
    tl::Color _textColor = tl::Color::white();

    // Entry animation.
    void CallStart();
    // Slides back to the resting place.
    void Call();
    // Exit animation.
    void Reverse();
    // Slides in, then out again `time` + 1 s later.
    void CallWithReverse();

    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

    void Awake() override;

private:
    tl::Text* Label() const;
    tl::Graphic* Picture() const;
    void SetLabelAlpha(float a);
    void SetPictureAlpha(float a);
};
