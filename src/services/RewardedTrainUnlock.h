#pragma once

#include <string>

#include "platform/scene/Signal.h"

// The train selection page's side of a watched rewarded video: what the video was for, and
// the count towards the shown train. Provided by the page while it is loaded.
struct RewardedTrainUnlock : tl::Provided<RewardedTrainUnlock> {
    // 1: the video pays coins; anything else: it counts towards the shown train.
    virtual int VideoKind() const = 0;
    // Counts one video towards the shown train and answers how many are still needed ("0"
    // once it is unlocked, or when the shown train is not one earned by videos).
    virtual std::string watchSuccess() = 0;

protected:
    ~RewardedTrainUnlock() = default;
};
