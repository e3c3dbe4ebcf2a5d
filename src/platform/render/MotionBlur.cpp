/*
 * Eases a camera's blur strength from frame to frame.
 */
#include "platform/render/MotionBlur.h"

#include <algorithm>

namespace tl {

void MotionBlur::AdvanceBlur(float frameSeconds) {
    const float goal = isBlurActivate ? _maxblurAmount : 0.0f;
    // The clamp keeps a frame longer than 0.1 s from overshooting the goal.
    const float t = std::clamp(10.0f * frameSeconds, 0.0f, 1.0f);
    blurAmount = blurAmount + (goal - blurAmount) * t;
}

float MotionBlur::EffectiveBlur() const { return std::clamp(blurAmount, 0.0f, kMaximumBlur); }

}  // namespace tl
