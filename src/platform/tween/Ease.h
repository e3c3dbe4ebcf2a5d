#pragma once

#include "platform/scene/EnumNames.h"

namespace tl {

// Ease curves: how a tween's progress (0..1 of its time) maps to the share of the way done.
// Every curve gives exactly 0 at the start and exactly 1 at the end; the back and elastic
// curves overshoot in between.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased share for progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace tl

TL_ENUM_NAMES(tl::Ease, {tl::Ease::Linear, "Linear"}, {tl::Ease::InQuad, "InQuad"}, {tl::Ease::OutQuad, "OutQuad"},
              {tl::Ease::InOutQuad, "InOutQuad"}, {tl::Ease::InCubic, "InCubic"}, {tl::Ease::OutCubic, "OutCubic"},
              {tl::Ease::InOutCubic, "InOutCubic"}, {tl::Ease::InQuart, "InQuart"}, {tl::Ease::OutQuart, "OutQuart"},
              {tl::Ease::InOutQuart, "InOutQuart"}, {tl::Ease::InQuint, "InQuint"}, {tl::Ease::OutQuint, "OutQuint"},
              {tl::Ease::InOutQuint, "InOutQuint"}, {tl::Ease::InSine, "InSine"}, {tl::Ease::OutSine, "OutSine"},
              {tl::Ease::InOutSine, "InOutSine"}, {tl::Ease::InExpo, "InExpo"}, {tl::Ease::OutExpo, "OutExpo"},
              {tl::Ease::InOutExpo, "InOutExpo"}, {tl::Ease::InCirc, "InCirc"}, {tl::Ease::OutCirc, "OutCirc"},
              {tl::Ease::InOutCirc, "InOutCirc"}, {tl::Ease::InBack, "InBack"}, {tl::Ease::OutBack, "OutBack"},
              {tl::Ease::InOutBack, "InOutBack"}, {tl::Ease::InElastic, "InElastic"},
              {tl::Ease::OutElastic, "OutElastic"}, {tl::Ease::InOutElastic, "InOutElastic"},
              {tl::Ease::InBounce, "InBounce"}, {tl::Ease::OutBounce, "OutBounce"},
              {tl::Ease::InOutBounce, "InOutBounce"})
