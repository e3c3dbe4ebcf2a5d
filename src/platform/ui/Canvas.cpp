#include "platform/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiNodes.h"

namespace tl {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}
std::size_t g_nextOrder = 0;

int ModeRank(RenderMode m) {
    switch (m) {
        case RenderMode::WorldSpace: return 0;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::ScreenSpaceOverlay: return 2;
    }
    return 2;
}

}  // namespace

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::Awake() {
    order_ = g_nextOrder++;
    Registry().push_back(this);
    UiNodes::Add(this);
    RectTransform::Ensure(gameObject());
    EventSystem::Install();
    // Fit at once, so the elements built under this canvas read their final positions
    // when they wake.
    Fit();
}

void Canvas::OnEnable() { Fit(); }

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
    UiNodes::Remove(this);
}

void Canvas::KnowSurroundings() const {
    const std::uint64_t now = Engine::Get().structureVersion();
    if (knownAt_ == now) return;
    knownAt_ = now;
    own_ = gameObject()->GetComponents<Canvas>();
    above_.clear();
    top_ = const_cast<Canvas*>(this);
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent()) {
        const std::vector<Canvas*> found = g->GetComponents<Canvas>();
        if (!found.empty()) top_ = found.front();
        above_.insert(above_.end(), found.begin(), found.end());
    }
}

bool Canvas::isRootCanvas() const {
    KnowSurroundings();
    return above_.empty();
}

Canvas* Canvas::rootCanvas() const {
    KnowSurroundings();
    return top_;
}

bool Canvas::isSortingCanvas() const { return overrideSorting || isRootCanvas(); }

Canvas* Canvas::sortingCanvas() const {
    KnowSurroundings();
    for (const std::vector<Canvas*>* list : {&own_, &above_}) {
        for (Canvas* c : *list) {
            if (c->isSortingCanvas()) return c;
        }
    }
    return const_cast<Canvas*>(this);
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled() || gameObject()->destroyed()) return false;
    KnowSurroundings();
    for (const Canvas* c : above_) {
        if (!c->enabled()) return false;
    }
    return true;
}

void Canvas::Fit() {
    if (!isRootCanvas()) return;
    const RenderMode mode = renderMode;
    if (mode == RenderMode::WorldSpace) {
        fittedMode_ = mode;
        return;
    }
    const int w = Screen::width();
    const int h = Screen::height();
    float s = 1.0f;
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        s = scaler->ComputeScaleFactor(w, h, Screen::dpi());
    }
    if (w == fittedWidth_ && h == fittedHeight_ && s == fittedScale_ && mode == fittedMode_) return;
    fittedWidth_ = w;
    fittedHeight_ = h;
    fittedScale_ = s;
    fittedMode_ = mode;
    scaleFactor_ = s;

    RectTransform* rt = RectTransform::Ensure(gameObject());
    Transform* t = transform();
    t->SetLocalScale(glm::vec3(s));
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(glm::vec2(static_cast<float>(w), static_cast<float>(h)) / s);
    t->SetPosition(glm::vec3(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f));
    rt->RefitChildren();
}

void Canvas::ForceUpdateCanvases() {
    // A snapshot, in case fitting makes or removes a canvas; its storage is kept from one
    // frame to the next (a call from inside a fit takes a copy of its own).
    static std::vector<Canvas*> kept;
    static bool fitting = false;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& canvases = fitting ? own : kept;
    canvases.assign(Registry().begin(), Registry().end());
    const bool outer = !fitting;
    fitting = true;
    for (Canvas* c : canvases) {
        if (!c->gameObject()->destroyed()) c->Fit();
    }
    if (outer) fitting = false;
}

namespace {

std::uint64_t g_nextWorldVersion = 1;

// Multiplied from the parent's side one factor at a time, as always: grouping the factors
// differently would move the result by a rounding step.
glm::mat4 ChildMatrix(const glm::mat4& parentWorld, const Transform& t) {
    return parentWorld * glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// One walk down a canvas's hierarchy: world matrices and rectangles are carried from parent to
// child, so each node costs one matrix product however deep it sits. The products are kept on
// the interface's nodes and worked out again only for a node whose own transform changed or
// whose parent's matrix did: the interface mostly stands still, and the walk runs every frame
// a finger is down and every drawn frame.
// A node the walk took a matrix from, with what it found there: enough to bring the items'
// matrices up to date when only transforms have moved since.
struct Walked {
    const Transform* transform;
    const UiNodes::Node* node;
    int parent;  // index of the parent's entry; -1 for a canvas's own object
    std::size_t firstItem, itemCount;
    glm::mat4 world;
};

struct DrawWalker {
    const Canvas* self;
    std::vector<Canvas::DrawItem>* items;
    std::vector<Graphic*>* graphics;
    std::vector<Walked>* walked = nullptr;
    int parentEntry = -1;

    // `parentVersion`: the version of the parent's kept matrix, 0 when it was not kept.
    void Visit(const GameObject* g, const glm::mat4& parentWorld, std::uint64_t parentVersion, const Rect& parentRect,
               bool root) {
        if (!g->activeInHierarchy() || g->destroyed()) return;
        const UiNodes::Node* node = UiNodes::Find(g);
        if (node) {
            for (const Canvas* canvas : node->canvases) {
                if (canvas == self) continue;
                // A hidden nested canvas hides its part; one that sorts on its own is drawn in
                // its own turn.
                if (!canvas->enabled() || canvas->isSortingCanvas()) return;
            }
        }
        const Transform& t = g->transform();
        const int entry = walked ? static_cast<int>(walked->size()) : -1;
        if (walked) walked->push_back({&t, node, parentEntry, items ? items->size() : 0, 0, glm::mat4(1.0f)});
        glm::mat4 computed;
        const glm::mat4* world = &computed;
        std::uint64_t version = 0;
        if (node) {
            UiNodes::Node::World& w = node->world;
            const bool fresh = w.version != 0 &&
                               (root ? w.asRoot && !t.ChangedSince(w.stamp)
                                     : !w.asRoot && parentVersion != 0 && w.builtOn == parentVersion && w.stamp == t.ownStamp());
            if (!fresh) {
                w.matrix = root ? t.localToWorldMatrix() : ChildMatrix(parentWorld, t);
                w.inverse = glm::inverse(w.matrix);
                w.version = g_nextWorldVersion++;
                w.builtOn = root ? 0 : parentVersion;
                w.stamp = root ? Transform::Stamp() : t.ownStamp();
                w.asRoot = root;
            }
            world = &w.matrix;
            version = w.version;
        } else {
            computed = root ? t.localToWorldMatrix() : ChildMatrix(parentWorld, t);
        }
        Rect rect;
        if (const RectTransform* rt = node ? node->rect : nullptr) {
            const glm::vec2 size = (rt->anchorMax() - rt->anchorMin()) * parentRect.size() + rt->sizeDelta();
            rect = Rect(-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y);
        }
        if (node) {
            for (Graphic* graphic : node->graphics) {
                if (!graphic->enabled()) continue;
                if (graphics) graphics->push_back(graphic);
                if (items) items->push_back({graphic, *world, rect, node->world.inverse});
            }
        }
        if (walked) {
            Walked& w = (*walked)[static_cast<std::size_t>(entry)];
            w.world = *world;
            if (items) w.itemCount = items->size() - w.firstItem;
        }
        const int outer = parentEntry;
        parentEntry = entry;
        for (Transform* child : t.children()) Visit(child->gameObject(), *world, version, rect, false);
        parentEntry = outer;
    }
};

Rect ParentRectOf(const GameObject* g) {
    const RectTransform* p = RectTransform::Of(g->parent());
    return p ? p->rect() : Rect{};
}

}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    DrawWalker walker{this, nullptr, &out};
    walker.Visit(gameObject(), glm::mat4(1.0f), 0, ParentRectOf(gameObject()), true);
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        if (c->isSortingCanvas() && c->IsShown()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const int ra = ModeRank(a->rootCanvas()->renderMode);
        const int rb = ModeRank(b->rootCanvas()->renderMode);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order_ < b->order_;
    });
    return out;
}

namespace {

// The screen's draw items as last worked out, and what they were worked out from. Anything
// that can change which items there are, their order or their rectangles moves one of the
// counts (which objects and components there are, where they hang and whether they are on;
// rectangles; the interface's nodes), touches a canvas's own transform or one above it, or is
// a canvas's own ordering field: then the list is made again. A transform inside a canvas
// that moved (a needle, a marker on the route) changes only the matrices of its own part.
struct KeptItems {
    std::shared_ptr<const std::vector<Canvas::DrawItem>> items;
    std::shared_ptr<std::vector<Canvas::DrawItem>> own;  // the same list, writable; null when not kept
    std::uint64_t structure = 0, rects = 0, nodes = 0, stamp = 0;
    std::vector<Walked> walked;           // every node the walk took a matrix from, in walk order
    std::vector<const Transform*> roots;  // the drawn canvases' own transforms
    struct Fields {
        const Canvas* canvas;
        int sortingOrder;
        bool overrideSorting;
        RenderMode renderMode;
        bool operator==(const Fields&) const = default;
    };
    std::vector<Fields> canvases;  // every canvas, in creation order

    static Fields Of(const Canvas* c) { return {c, c->sortingOrder, c->overrideSorting, c->renderMode}; }

    bool SameLayout() const {
        if (!items || structure != Engine::Get().structureVersion() || rects != RectTransform::Version() ||
            nodes != UiNodes::Version())
            return false;
        const std::vector<Canvas*>& all = Canvas::all();
        if (all.size() != canvases.size()) return false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!(Of(all[i]) == canvases[i])) return false;
        }
        for (const Transform* t : roots) {
            if (t->ChangedSince(stamp)) return false;
        }
        return true;
    }

    bool Moved() const {
        for (const Walked& w : walked) {
            if (w.transform->ownStamp() > stamp) return true;
        }
        return false;
    }

    // Works the matrices out again below every moved transform, exactly as a new walk would
    // (the canvases' own objects have not moved, or the list would be made again), into a new
    // list: one handed out before and still held stays as it was. One nobody holds any more
    // is brought up to date where it lies, which saves copying the whole list every frame.
    void Refresh() {
        std::shared_ptr<std::vector<Canvas::DrawItem>> out = std::move(own);
        if (!out || out.get() != items.get() || items.use_count() != 2)
            out = std::make_shared<std::vector<Canvas::DrawItem>>(*items);
        std::vector<char> moved(walked.size(), 0);
        for (std::size_t i = 0; i < walked.size(); ++i) {
            Walked& w = walked[i];
            if (w.parent < 0) continue;
            const auto parent = static_cast<std::size_t>(w.parent);
            if (!moved[parent] && w.transform->ownStamp() <= stamp) continue;
            moved[i] = 1;
            w.world = ChildMatrix(walked[parent].world, *w.transform);
            if (!w.node) continue;
            UiNodes::Node::World& kept = w.node->world;
            kept.matrix = w.world;
            kept.inverse = glm::inverse(w.world);
            kept.version = g_nextWorldVersion++;
            kept.builtOn = walked[parent].node ? walked[parent].node->world.version : 0;
            kept.stamp = w.transform->ownStamp();
            kept.asRoot = false;
            for (std::size_t j = w.firstItem; j < w.firstItem + w.itemCount; ++j) {
                (*out)[j].world = kept.matrix;
                (*out)[j].inverseWorld = kept.inverse;
            }
        }
        own = out;
        items = std::move(out);
        stamp = Transform::Stamp();
    }
};

KeptItems& Kept() {
    static auto* k = new KeptItems();
    return *k;
}

}  // namespace

std::shared_ptr<const std::vector<Canvas::DrawItem>> Canvas::ScreenItems() {
    KeptItems& k = Kept();
    if (k.items && k.SameLayout()) {
        if (k.Moved()) k.Refresh();
        return k.items;
    }
    auto out = std::make_shared<std::vector<DrawItem>>();
    k.own = out;
    k.walked.clear();
    k.roots.clear();
    for (Canvas* c : DrawOrder()) {
        if (c->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        DrawWalker walker{c, out.get(), nullptr, &k.walked};
        walker.Visit(c->gameObject(), glm::mat4(1.0f), 0, ParentRectOf(c->gameObject()), true);
        k.roots.push_back(c->transform());
    }
    k.items = std::move(out);
    k.structure = Engine::Get().structureVersion();
    k.rects = RectTransform::Version();
    k.nodes = UiNodes::Version();
    k.stamp = Transform::Stamp();
    k.canvases.clear();
    for (const Canvas* c : all()) k.canvases.push_back(KeptItems::Of(c));
    return k.items;
}

std::vector<Graphic*> Canvas::ScreenGraphics() {
    std::vector<Graphic*> out;
    for (Canvas* c : DrawOrder()) {
        if (c->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        c->CollectGraphics(out);
    }
    return out;
}

}  // namespace tl
