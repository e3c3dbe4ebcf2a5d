#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace tl {

// An accumulation motion blur on a camera: each rendered frame is blended into a buffer that
// keeps a fading trail of the frames before it. The train switches it on near its top speed.
class MotionBlur : public Component {
public:
    // The buffer is never allowed to keep more than this share of the old picture, or a moving
    // view would freeze into a smear.
    static constexpr float kMaximumBlur = 0.92f;

    float blurAmount = 0.5f;      // share of the previous picture kept each frame
    float _maxblurAmount = 0.5f;  // where blurAmount heads while the blur is active
    bool extraBlur = false;       // also soften the trail by a quarter-size copy
    bool isBlurActivate = false;
    // The size of the accumulation texture the device keeps for this camera (screen size;
    // recreated when the screen size changes). Zero until the first frame is drawn.
    glm::ivec2 accumTexture{0, 0};

    // Once per rendered frame: blurAmount moves toward _maxblurAmount while the blur is active
    // and toward 0 otherwise, by linear interpolation with factor 10 x frame time.
    void AdvanceBlur(float frameSeconds);
    // The share of the old picture to keep this frame (blurAmount within 0..kMaximumBlur).
    float EffectiveBlur() const;
};

}  // namespace tl
