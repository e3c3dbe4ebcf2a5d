/*
 * Lists the tagged train colliders inside the box and calls the gate's OnTrainCleared when an exit
 * empties the list. Both trigger handlers use Prune to drop parts that are gone or switched off.
 */
#include "world/CrossingClearZone.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "world/OnTriggerFunctionalities.h"

namespace {

constexpr const char* kTrainTag = "TrainDriver";

}  // namespace

void CrossingClearZone::Prune() {
    // A part switched off or gone leaves no exit behind; it no longer counts.
    std::erase_if(inside_, [](const tl::Ref<tl::Collider>& c) {
        const tl::Collider* collider = c.get();
        return !collider || !collider->isActiveAndEnabled();
    });
}

// Filters as Prune does but changes nothing, so the count holds between trigger events too.
int CrossingClearZone::occupied() const {
    return static_cast<int>(std::count_if(inside_.begin(), inside_.end(), [](const tl::Ref<tl::Collider>& c) {
        const tl::Collider* collider = c.get();
        return collider && collider->isActiveAndEnabled();
    }));
}

void CrossingClearZone::OnTriggerEnter(tl::Collider* other) {
    if (!other || !other->CompareTag(kTrainTag)) return;
    Prune();
    if (std::none_of(inside_.begin(), inside_.end(), [other](const tl::Ref<tl::Collider>& c) { return c.get() == other; }))
        inside_.emplace_back(other);
}

void CrossingClearZone::OnTriggerExit(tl::Collider* other) {
    if (!other || !other->CompareTag(kTrainTag)) return;
    const std::size_t before = inside_.size();
    std::erase_if(inside_, [other](const tl::Ref<tl::Collider>& c) { return c.get() == other; });
    Prune();
    // With two parts inside, the first exit leaves one and stays quiet; the second finds before at
    // 1 and the list empty, and reports. An exit with nothing listed reports nothing.
    if (before > 0 && inside_.empty()) {
        if (OnTriggerFunctionalities* gate = _gate.get()) gate->OnTrainCleared();
    }
}
