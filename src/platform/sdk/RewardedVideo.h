#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tl {

class Object;

// Stand-in for the ad networks' rewarded videos until the ad services arrive: a request
// "plays" at once and reports the video as watched at the start of the next frame, the way
// an ad network answers some time after it was asked. The answer is dropped when `owner`
// (if given) is gone by then.
class RewardedVideo {
public:
    using Done = std::function<void(bool watched)>;

    static void Show(const std::string& placement, const Object* owner, Done done);
    // Every placement asked for since the last Reset, oldest first.
    static const std::vector<std::string>& Requests();
    // Forgets pending answers and the request record (tests).
    static void Reset();
};

}  // namespace tl
