/*
 * Keeps the fill amount in 0..1, reading NaN or infinity as 0.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tl {

float Image::fill() const { return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f; }

}  // namespace tl
