#pragma once

#include <optional>

#include "platform/scene/Signal.h"

// What a watched rewarded video pays into in a level: the double-reward button of the
// level-complete pop-up. The level provides it while one runs; outside a level there is none.
struct RewardedLevel : tl::Provided<RewardedLevel> {
    // Hides the double-reward button and hands over the coins it doubles, once per completion:
    // nothing when it was already taken.
    virtual std::optional<int> TakeDoubleReward() = 0;

protected:
    ~RewardedLevel() = default;
};
