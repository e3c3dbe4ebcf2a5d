#include "platform/render/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// Frames this long are not the drawing's doing: loading, a window being dragged.
constexpr double kIgnoredGapSeconds = 0.25;
// Frames looked at before the scale changes again, so that a change shows in the average first.
constexpr int kSettleFrames = 12;
}  // namespace

float ViewScale::Next(double frameSeconds) {
    if (!(frameSeconds > 0.0) || frameSeconds > kIgnoredGapSeconds) return scale_;
    average_ = frames_ == 0 && average_ == 0.0 ? frameSeconds : average_ * 0.85 + frameSeconds * 0.15;
    if (++frames_ < kSettleFrames) return scale_;
    float next = scale_;
    if (average_ > pace_.budgetSeconds) {
        // A frame's drawing costs about the view's pixels: the square of the scale.
        const double wanted = pace_.stepDown ? scale_ - kStep : scale_ * std::sqrt(pace_.budgetSeconds / average_);
        next = static_cast<float>(std::floor(std::max(wanted, scale_ - 0.2) / kStep + 1e-3) * kStep);
        next = std::min(next, scale_ - kStep);
    } else if (average_ < pace_.spareSeconds && frames_ >= pace_.framesBeforeLarger) {
        // Time to spare: sharpen a step at a time.
        next = scale_ + kStep;
    }
    next = std::clamp(next, kMinimum, 1.0f);
    if (next != scale_) {
        scale_ = next;
        frames_ = 0;
    }
    return scale_;
}

void ViewScale::Reset() {
    scale_ = 1.0f;
    average_ = 0.0;
    frames_ = 0;
}

}  // namespace tl
