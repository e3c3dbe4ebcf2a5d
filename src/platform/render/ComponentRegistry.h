#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tl {

// Every live instance of a component class, so the renderer walks its own kind without
// searching the whole world each frame. Order is not kept; sort by GetInstanceID when it matters.
template <class T>
class ComponentRegistry {
public:
    static void Add(T* item) {
        item->registryIndex_ = items().size();
        items().push_back(item);
    }
    static void Remove(T* item) {
        auto& v = items();
        const std::size_t i = item->registryIndex_;
        if (i >= v.size() || v[i] != item) return;
        v[i] = v.back();
        v[i]->registryIndex_ = i;
        v.pop_back();
    }
    static const std::vector<T*>& All() { return items(); }

private:
    // Lives for the whole process, like the engine that owns the components, so that a
    // component destroyed during exit still finds it.
    static std::vector<T*>& items() {
        static auto* all = new std::vector<T*>();
        return *all;
    }
};

}  // namespace tl
