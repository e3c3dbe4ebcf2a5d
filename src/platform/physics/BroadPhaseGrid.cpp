/*
 * Files boxes under the ground-plane cells they cover, so that a query visits few of them. A
 * handle indexes its entry directly, and the entry remembers the cell range it was filed under.
 * Unlink walks that remembered range, so the range may change only between an Unlink and the next
 * Link.
 */
#include "platform/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace tl {

BroadPhaseGrid::BroadPhaseGrid(float cellSize) : cellSize_(cellSize), invCell_(1.0f / cellSize) {}

BroadPhaseGrid::CellRange BroadPhaseGrid::RangeOf(const Bounds& b) const {
    auto cell = [this](float v) {
        const float x = v * invCell_;
        if (std::abs(x) < 1.0e9f) {
            // The usual case, without the library's floor: truncating and stepping down for a
            // negative fraction gives the same cell.
            int i = static_cast<int>(x);
            // For -0.5 the cast gives 0, which is above it, so the cell becomes -1; -2.0 gives -2
            // and stays.
            if (static_cast<float>(i) > x) --i;
            return i;
        }
        const float c = std::floor(x);
        // Far-away or broken coordinates still land in a cell instead of overflowing.
        return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
    };
    CellRange r;
    r.x0 = cell(b.min.x);
    r.x1 = cell(b.max.x);
    r.z0 = cell(b.min.z);
    r.z1 = cell(b.max.z);
    return r;
}

void BroadPhaseGrid::Link(std::uint32_t h) {
    Entry& e = entries_[h];
    e.range = RangeOf(e.bounds);
    // The clamp to 1e9 keeps each side's count within an int; the product can reach about 4e18 and
    // needs 64 bits.
    const long long cells =
        static_cast<long long>(e.range.x1 - e.range.x0 + 1) * static_cast<long long>(e.range.z1 - e.range.z0 + 1);
    // With 16-unit cells, a box from 0 to 100 on both axes covers 7 by 7 = 49 cells and goes to
    // the large list.
    e.large = cells > kMaxCellsPerEntry;
    if (e.large) {
        large_.push_back(h);
        return;
    }
    for (int x = e.range.x0; x <= e.range.x1; ++x) {
        for (int z = e.range.z0; z <= e.range.z1; ++z) cells_[Key(x, z)].push_back(h);
    }
}

void BroadPhaseGrid::Unlink(std::uint32_t h) {
    Entry& e = entries_[h];
    auto drop = [h](std::vector<std::uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), h);
        if (it != list.end()) list.erase(it);  // keeps the order of the others
    };
    if (e.large) {
        drop(large_);
        return;
    }
    for (int x = e.range.x0; x <= e.range.x1; ++x) {
        for (int z = e.range.z0; z <= e.range.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            drop(it->second);
            // Empty cells are dropped, so the map does not grow along the path of a moved entry.
            if (it->second.empty()) cells_.erase(it);
        }
    }
}

void BroadPhaseGrid::Insert(std::uint32_t handle, const Bounds& bounds) {
    if (handle >= entries_.size()) entries_.resize(handle + 1);
    Entry& e = entries_[handle];
    if (e.present) {
        Update(handle, bounds);
        return;
    }
    e.present = true;
    e.bounds = bounds;
    Link(handle);
    ++count_;
}

void BroadPhaseGrid::Update(std::uint32_t handle, const Bounds& bounds) {
    if (handle >= entries_.size() || !entries_[handle].present) {
        Insert(handle, bounds);
        return;
    }
    Entry& e = entries_[handle];
    const CellRange r = RangeOf(bounds);
    const bool sameCells = r.x0 == e.range.x0 && r.x1 == e.range.x1 && r.z0 == e.range.z0 && r.z1 == e.range.z1;
    // Stored even when the cells stay the same, because Query compares the exact bounds after the
    // cell lookup.
    e.bounds = bounds;
    if (sameCells) return;
    // Unlink must come first: it needs the old range, which Link overwrites.
    Unlink(handle);
    Link(handle);
}

void BroadPhaseGrid::Remove(std::uint32_t handle) {
    if (handle >= entries_.size() || !entries_[handle].present) return;
    Unlink(handle);
    entries_[handle].present = false;
    --count_;
}

bool BroadPhaseGrid::Contains(std::uint32_t handle) const {
    return handle < entries_.size() && entries_[handle].present;
}

void BroadPhaseGrid::Clear() {
    entries_.clear();
    cells_.clear();
    large_.clear();
    count_ = 0;
}

}  // namespace tl
