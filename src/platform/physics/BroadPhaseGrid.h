#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/Bounds.h"

namespace tl {

// Static colliders sorted into square cells of the ground plane (X and Z), so that asking
// "what is near this box" looks only at the few cells the box touches. Lines run for
// kilometres along Z with thousands of zones beside them; a moving train only ever meets
// the handful in its own cells. Entries larger than a few cells sit in a separate list that
// every query checks.
class BroadPhaseGrid {
public:
    explicit BroadPhaseGrid(float cellSize = 16.0f);

    // Handles are the caller's own small integers (slot numbers); each may be present once.
    void Insert(std::uint32_t handle, const Bounds& bounds);
    void Update(std::uint32_t handle, const Bounds& bounds);
    void Remove(std::uint32_t handle);
    bool Contains(std::uint32_t handle) const;
    void Clear();
    std::size_t size() const { return count_; }
    float cellSize() const { return cellSize_; }

    // Calls visit(handle) once for every entry whose bounds intersect `query`.
    template <class F>
    void Query(const Bounds& query, F&& visit) {
        const std::uint32_t stamp = ++stamp_;
        auto consider = [&](std::uint32_t h) {
            Entry& e = entries_[h];
            if (e.stamp == stamp) return;
            e.stamp = stamp;
            if (e.bounds.Intersects(query)) visit(h);
        };
        const CellRange r = RangeOf(query);
        const long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * static_cast<long long>(r.z1 - r.z0 + 1);
        if (cells > kMaxQueryCells) {
            // A query wider than the world is cheaper as a plain walk.
            for (std::uint32_t h = 0; h < entries_.size(); ++h) {
                if (entries_[h].present) consider(h);
            }
            return;
        }
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) {
                auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                for (std::uint32_t h : it->second) consider(h);
            }
        }
        for (std::uint32_t h : large_) consider(h);
    }

private:
    static constexpr int kMaxCellsPerEntry = 16;
    static constexpr long long kMaxQueryCells = 4096;

    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    };
    struct Entry {
        Bounds bounds;
        CellRange range;
        bool present = false;
        bool large = false;
        std::uint32_t stamp = 0;
    };

    static long long Key(int x, int z) {
        return (static_cast<long long>(x) << 32) ^ static_cast<long long>(static_cast<std::uint32_t>(z));
    }
    CellRange RangeOf(const Bounds& b) const;
    void Link(std::uint32_t handle);
    void Unlink(std::uint32_t handle);

    float cellSize_;
    float invCell_;
    std::vector<Entry> entries_;
    std::unordered_map<long long, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> large_;
    std::uint32_t stamp_ = 0;
    std::size_t count_ = 0;
};

}  // namespace tl
