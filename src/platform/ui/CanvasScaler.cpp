/*
 * Turns the screen size, the dpi and the scaler's settings into one finite factor above zero.
 * ComputeScaleFactor answers from its cache while every input is unchanged, and otherwise calls
 * Compute, which holds all the arithmetic and its fallbacks to 1.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace tl {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight, float dpi) const {
    // Every input Compute reads must be listed here, in the field order of Asked; one left out
    // would let an old answer survive a change to it.
    const Asked now{screenWidth, screenHeight, dpi, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode,
                    matchWidthOrHeight, defaultSpriteDPI};
    if (answered_ && now == asked_) return answer_;
    answer_ = Compute(screenWidth, screenHeight, dpi);
    asked_ = now;
    answered_ = true;
    return answer_;
}

float CanvasScaler::Compute(int screenWidth, int screenHeight, float dpi) const {
    float factor = 1.0f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: factor = scaleFactor; break;
        case ScaleMode::ScaleWithScreenSize: {
            // A minimised window or a broken reference gives no useful ratio; keep 1.
            if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0.0f) ||
                !(referenceResolution.y > 0.0f))
                return 1.0f;
            const float w = static_cast<float>(screenWidth) / referenceResolution.x;
            const float h = static_cast<float>(screenHeight) / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    const float logW = std::log2(w);
                    const float logH = std::log2(h);
                    // With ratios w = 2 and h = 0.5 and m = 0.5, the logs 1 and -1 meet at 0,
                    // giving 1; a plain average would give 1.25.
                    factor = std::exp2(logW + (logH - logW) * m);
                    break;
                }
                case ScreenMatchMode::Expand: factor = std::min(w, h); break;
                case ScreenMatchMode::Shrink: factor = std::max(w, h); break;
            }
            break;
        }
        case ScaleMode::ConstantPhysicalSize:
            factor = (dpi > 0.0f && defaultSpriteDPI > 0.0f) ? dpi / defaultSpriteDPI : 1.0f;
            break;
    }
    // Catches a zero, negative or non-finite scaleFactor setting too, which matters because
    // Canvas::Fit divides by the result.
    if (!std::isfinite(factor) || factor <= 0.0f) return 1.0f;
    return factor;
}

}  // namespace tl
