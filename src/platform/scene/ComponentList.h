#pragma once

#include <cstdint>
#include <vector>

namespace tl {

class Component;

// The components that may have work in one pass of the frame (Update, LateUpdate, FixedUpdate,
// or Start), kept in creation order, so that a pass visits only those instead of every
// component of the scene.
//
// A pass walks the list with a Cursor and behaves exactly like a walk over all components in
// creation order: a component that joins the list ahead of the cursor during the pass is
// visited when the cursor gets there, one that joins behind it waits for the next pass. The
// list may hold a component that has no work at the moment (the pass checks each one as it
// comes to it); it never lacks one that has.
//
// Leaving only clears the entry, so that no position moves while a pass runs; Compact drops the
// cleared entries between passes.
class ComponentList {
public:
    // `bit` is this list's mark in Component::listed_.
    explicit ComponentList(std::uint8_t bit) : bit_(bit) {}

    void Add(Component* c);
    void Remove(Component* c);
    bool Contains(const Component* c) const;
    void Compact();
    void Clear();
    std::size_t size() const { return entries_.size() - holes_; }

    // A walk in creation order over the components created before `bound` (a creation number).
    struct Cursor {
        std::size_t position = 0;
        std::uint64_t version = 0;
    };
    // The next component after `after` (a creation number; 0 before the first) and before
    // `bound`, or null; the cursor is left on it.
    // Inline: every pass of every frame asks this once for each component it visits.
    Component* Next(Cursor& cursor, std::uint64_t after, std::uint64_t bound) const {
        if (cursor.version != version_) Seek(cursor, after);
        std::size_t i = cursor.position;
        const std::size_t n = entries_.size();
        while (i < n && (entries_[i].component == nullptr || entries_[i].order <= after)) ++i;
        cursor.position = i;
        if (i >= n || entries_[i].order >= bound) return nullptr;
        return entries_[i].component;
    }

private:
    // Entries moved since the cursor last looked: finds its place again by creation number.
    void Seek(Cursor& cursor, std::uint64_t after) const;
    struct Entry {
        std::uint64_t order;  // the component's creation number: entries are sorted by it
        Component* component; // null once it has left
    };
    std::size_t Find(std::uint64_t order) const;

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    // Changes whenever entries move, so that a cursor finds its place again.
    std::uint64_t version_ = 1;
    std::uint8_t bit_;
};

}  // namespace tl
