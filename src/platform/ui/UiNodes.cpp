/*
 * Keeps one table for the whole process, from an object to the rectangle, graphics and canvases
 * registered for it. Add creates an object's entry on first use; Remove takes the component out
 * again and lets the entry go once it holds nothing. Both move a shared counter on, so a caller
 * that remembers Version() can tell that its earlier findings may be out of date.
 */
#include "platform/ui/UiNodes.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace tl {
namespace {

std::uint64_t g_version = 0;

std::unordered_map<const GameObject*, UiNodes::Node>& Map() {
    // Allocated once and not deleted, so a component that goes during program exit still finds a
    // live map. Rehashing leaves map elements where they are, so a pointer from Find stays good
    // until that entry is erased.
    static auto* m = new std::unordered_map<const GameObject*, UiNodes::Node>();
    return *m;
}

// Ends the Remove methods. The version moves on even when the entry stays, because the entry has
// just lost something.
void DropIfEmpty(const GameObject* g) {
    ++g_version;
    auto& m = Map();
    auto it = m.find(g);
    if (it != m.end() && !it->second.rect && it->second.graphics.empty() && it->second.canvases.empty()) m.erase(it);
}

template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

const UiNodes::Node* UiNodes::Find(const GameObject* object) {
    auto& m = Map();
    auto it = m.find(object);
    return it == m.end() ? nullptr : &it->second;
}

std::uint64_t UiNodes::Version() { return g_version; }

void UiNodes::Add(RectTransform* r) {
    ++g_version;
    Map()[r->gameObject()].rect = r;
}

void UiNodes::Remove(RectTransform* r) {
    auto& m = Map();
    auto it = m.find(r->gameObject());
    // A rectangle that has already been replaced by another must not clear its successor.
    if (it == m.end() || it->second.rect != r) return;
    it->second.rect = nullptr;
    DropIfEmpty(r->gameObject());
}

void UiNodes::Add(Graphic* g) {
    // Keep the order of the object's components, which is the drawing order on one object.
    ++g_version;
    auto& list = Map()[g->gameObject()].graphics;
    AddTo(list, g);
    const auto& comps = g->gameObject()->components();
    // The rank is the index among the object's components: with components [rectangle, image,
    // text], adding the text first and the image second still gives [image, text]. A graphic not
    // found there ranks last.
    auto rank = [&comps](const Graphic* x) {
        for (std::size_t i = 0; i < comps.size(); ++i) {
            if (comps[i].get() == x) return i;
        }
        return comps.size();
    };
    std::stable_sort(list.begin(), list.end(), [&rank](const Graphic* a, const Graphic* b) { return rank(a) < rank(b); });
}

void UiNodes::Remove(Graphic* g) {
    auto& m = Map();
    auto it = m.find(g->gameObject());
    if (it == m.end()) return;
    std::erase(it->second.graphics, g);
    DropIfEmpty(g->gameObject());
}

void UiNodes::Add(Canvas* c) {
    ++g_version;
    AddTo(Map()[c->gameObject()].canvases, c);
}

void UiNodes::Remove(Canvas* c) {
    auto& m = Map();
    auto it = m.find(c->gameObject());
    if (it == m.end()) return;
    std::erase(it->second.canvases, c);
    DropIfEmpty(c->gameObject());
}

}  // namespace tl
