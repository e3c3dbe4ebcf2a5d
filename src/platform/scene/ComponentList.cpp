/*
 * Keeps a vector of components sorted by creation number, with a bit in each component's listed_
 * telling whether it belongs. Remove leaves a null hole that Add can refill, and Compact closes
 * the holes later. version_ goes up when entries shift or are dropped, which sends a Cursor
 * through Seek to find its place again.
 */
#include "platform/scene/ComponentList.h"

#include <algorithm>

#include "platform/scene/Component.h"

namespace tl {

// Gives the index of the first entry whose number is not below `order`, or size() if there is
// none, so callers check the bound first.
std::size_t ComponentList::Find(std::uint64_t order) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                                     [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return static_cast<std::size_t>(it - entries_.begin());
}

void ComponentList::Add(Component* c) {
    if (c->listed_ & bit_) return;
    c->listed_ |= bit_;
    // New components come last, which is the common case and moves nothing.
    if (entries_.empty() || entries_.back().order < c->order_) {
        entries_.push_back({c->order_, c});
        return;
    }
    const std::size_t at = Find(c->order_);
    // Refilling a hole shifts nothing, so version_ stays and cursors keep their positions.
    if (at < entries_.size() && entries_[at].order == c->order_) {
        entries_[at].component = c;  // back in the place it left
        --holes_;
        return;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{c->order_, c});
    ++version_;
}

void ComponentList::Remove(Component* c) {
    if (!(c->listed_ & bit_)) return;
    c->listed_ = static_cast<std::uint8_t>(c->listed_ & ~bit_);
    const std::size_t at = Find(c->order_);
    if (at < entries_.size() && entries_[at].component == c) {
        entries_[at].component = nullptr;
        ++holes_;
    }
}

bool ComponentList::Contains(const Component* c) const { return (c->listed_ & bit_) != 0; }

void ComponentList::Compact() {
    if (holes_ == 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.component == nullptr; }),
                   entries_.end());
    holes_ = 0;
    ++version_;
}

void ComponentList::Clear() {
    for (const Entry& e : entries_) {
        if (e.component) e.component->listed_ = static_cast<std::uint8_t>(e.component->listed_ & ~bit_);
    }
    entries_.clear();
    holes_ = 0;
    ++version_;
}

// With entries 2, 5, 9 and `after` 5, the position becomes 2, the entry for 9.
void ComponentList::Seek(Cursor& cursor, std::uint64_t after) const {
    const auto it = std::upper_bound(entries_.begin(), entries_.end(), after,
                                     [](std::uint64_t o, const Entry& e) { return o < e.order; });
    cursor.position = static_cast<std::size_t>(it - entries_.begin());
    cursor.version = version_;
}

}  // namespace tl
