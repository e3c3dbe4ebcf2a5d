#include "platform/ui/Canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent()) {
        if (g->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent()) {
        if (Canvas* c = g->GetComponent<Canvas>()) top = c;
    }
    return top;
}

bool Canvas::isSortingCanvas() const { return overrideSorting || isRootCanvas(); }

Canvas* Canvas::sortingCanvas() const {
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (c->isSortingCanvas()) return c;
        }
    }
    return const_cast<Canvas*>(this);
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled() || gameObject()->destroyed()) return false;
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent()) {
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
        }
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
    const std::vector<Canvas*> canvases = Registry();
    for (Canvas* c : canvases) {
        if (!c->gameObject()->destroyed()) c->Fit();
    }
}

namespace {

// One walk down a canvas's hierarchy: world matrices and rectangles are carried from parent to
// child, so each node costs one matrix product however deep it sits.
struct DrawWalker {
    const Canvas* self;
    std::vector<Canvas::DrawItem>* items;
    std::vector<Graphic*>* graphics;

    void Visit(const GameObject* g, const glm::mat4& parentWorld, const Rect& parentRect, bool root) {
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
        glm::mat4 world;
        if (root) {
            world = t.localToWorldMatrix();
        } else {
            world = parentWorld * glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1.0f), t.localScale());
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
                if (items) items->push_back({graphic, world, rect});
            }
        }
        for (Transform* child : t.children()) Visit(child->gameObject(), world, rect, false);
    }
};

Rect ParentRectOf(const GameObject* g) {
    const RectTransform* p = RectTransform::Of(g->parent());
    return p ? p->rect() : Rect{};
}

}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    DrawWalker walker{this, nullptr, &out};
    walker.Visit(gameObject(), glm::mat4(1.0f), ParentRectOf(gameObject()), true);
}

void Canvas::CollectDrawItems(std::vector<DrawItem>& out) const {
    DrawWalker walker{this, &out, nullptr};
    walker.Visit(gameObject(), glm::mat4(1.0f), ParentRectOf(gameObject()), true);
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

std::vector<Canvas::DrawItem> Canvas::ScreenDrawItems() {
    std::vector<DrawItem> out;
    for (Canvas* c : DrawOrder()) {
        if (c->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        c->CollectDrawItems(out);
    }
    return out;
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
