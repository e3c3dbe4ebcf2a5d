/*
 * Runs pointer input once per frame from the engine's input hook. Process takes the touches or the
 * hovering mouse, finds the topmost object under each with TopHit, and feeds Press, Move or
 * Release. Those keep one Pointer per finger id in the shared State and send callbacks through
 * SendChain and Send. The objects that hear down, drag and up are fixed at press time, while hover
 * is worked out anew as the pointer or the scene changes. A pointer that input no longer reports
 * is released and erased at the end of the frame.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

namespace tl {
namespace {

// Two taps closer together than this count as a double tap.
constexpr double kMultiClickSeconds = 0.3;

using Chain = std::vector<Ref<GameObject>>;

struct Pointer {
    bool pressed = false;
    bool dragging = false;
    bool dragAtOnce = false;
    bool eligibleForClick = false;
    bool seen = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> press;    // the control pressed (or the hit object when it is no control)
    Ref<GameObject> lastHit;
    // Built once by Press and kept until Release, so drag and up callbacks reach the objects that
    // heard the press even after the finger has left them.
    Chain pressChain;
    Chain hovered;
    // The object `hovered` was built from and the scene's structure version then: while both
    // hold, the chain is the same and a finger resting on a control sends nothing new.
    const GameObject* hoveredFrom = nullptr;
    std::uint64_t hoveredAt = 0;
    // Negative means no click yet, so the first click cannot count as a second one.
    double lastClickTime = -1.0;
    int clickCount = 0;
};

struct State {
    std::map<int, Pointer> pointers;
    bool enabled = true;
    bool installed = false;
    std::int64_t frame = -1;
};

State& S() {
    // Allocated once and not deleted, so the state stays usable while other statics are destroyed
    // at exit.
    static State* s = new State();
    return *s;
}

using DrawItems = std::vector<Canvas::DrawItem>;

// Whether a screen point falls inside a drawn rectangle: the point's line of sight is met
// with the element's plane in the element's own space.
bool Hits(const Canvas::DrawItem& item, glm::vec2 p) {
    const glm::mat4& m = item.world;
    // A collapsed element (scale 0 on an axis) covers nothing.
    if (std::abs(m[0][0] * m[1][1] - m[0][1] * m[1][0]) < 1e-12f) return false;
    const glm::mat4& inv = item.inverseWorld;
    const glm::vec4 origin = inv * glm::vec4(p, 0.0f, 1.0f);
    // The third column of the inverse is the screen's z axis in the element's own space, the same
    // as multiplying by (0, 0, 1, 0).
    const glm::vec4 dir = inv[2];
    glm::vec2 local(origin.x, origin.y);
    // Slides the point along the view axis to local z = 0. With origin (50, 20, 10) and dir (0.5,
    // 0, 1), t is -10 and the point becomes (45, 20). When the axis runs along the plane, the
    // division is skipped and the origin is used as it is.
    if (std::abs(dir.z) >= 1e-9f) {
        const float t = -origin.z / dir.z;
        local += glm::vec2(dir.x, dir.y) * t;
    }
    return std::isfinite(local.x) && std::isfinite(local.y) && item.rect.Contains(local);
}

GameObject* TopHit(const DrawItems& items, glm::vec2 p) {
    // Items are in drawing order, so walking backwards meets the topmost first. A graphic with
    // raycastTarget off is passed over and lets the one below be hit.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->raycastTarget && Hits(*it, p)) return it->graphic->gameObject();
    }
    return nullptr;
}

// Canvases on one object share their ancestors, so the first answers for all of them.
bool HasRootCanvas(const GameObject* g) {
    const Canvas* c = g->GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// The objects that hear a press: the hit object and its parents, up to the first control.
Chain PressChain(GameObject* hit, bool* dragAtOnce) {
    Chain chain;
    *dragAtOnce = false;
    for (GameObject* g = hit; g; g = g->parent()) {
        // Added before the stop checks, so the control or root canvas that ends the walk is the
        // last entry, and Press reads the control from there. A label inside a button inside a
        // panel gives label and button, and the panel hears nothing. A null hit gives an empty
        // chain.
        chain.emplace_back(g);
        if (Selectable* s = g->GetComponent<Selectable>()) {
            *dragAtOnce = !s->UsesDragThreshold();
            break;
        }
        if (HasRootCanvas(g)) break;
    }
    return chain;
}

// The objects the pointer is over: the hit object and every parent up to its canvas.
Chain HoverChain(GameObject* hit) {
    Chain chain;
    // Does not stop at a control, so a panel around a button is still entered while the pointer is
    // on the button.
    for (GameObject* g = hit; g; g = g->parent()) {
        chain.emplace_back(g);
        if (HasRootCanvas(g)) break;
    }
    return chain;
}

bool Contains(const Chain& chain, const GameObject* g) {
    return std::any_of(chain.begin(), chain.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
}

using Callback = EventSystem::Callback;

void SendChain(const Chain& chain, Callback callback, const char* name, const PointerEventData& data) {
    // The loop runs over a copy because a callback may change or clear the pointer's own chain.
    const Chain copy = chain;
    for (const auto& r : copy) EventSystem::Send(r.get(), callback, name, data);
}

// Copies the pointer as it is at the moment of the call, so callers update its fields first.
// pointerDrag is set only while dragging.
PointerEventData MakeData(int id, const Pointer& p, GameObject* hit, glm::vec2 delta) {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.clickTime = p.lastClickTime;
    d.clickCount = p.clickCount;
    d.dragging = p.dragging;
    d.eligibleForClick = p.eligibleForClick;
    d.pointerCurrentRaycast = hit;
    d.pointerEnter = hit;
    d.pointerPress = p.press.get();
    d.pointerDrag = p.dragging ? p.press.get() : nullptr;
    return d;
}

void UpdateHover(int id, Pointer& p, GameObject* hit, glm::vec2 delta) {
    const std::uint64_t structure = Engine::Get().structureVersion();
    if (p.hoveredAt == structure && p.hoveredFrom == hit) return;
    p.hoveredFrom = hit;
    p.hoveredAt = structure;
    Chain next = HoverChain(hit);
    const PointerEventData data = MakeData(id, p, hit, delta);
    // The new chain is stored before anything is sent, then exits go out ahead of enters. Moving
    // from a label to an icon in the same button exits the label and enters the icon, while the
    // button and its parents are in both chains and hear nothing.
    const Chain before = p.hovered;
    p.hovered = next;
    for (const auto& r : before) {
        if (r && !Contains(next, r.get())) EventSystem::Send(r.get(), &Component::OnPointerExit, "OnPointerExit", data);
    }
    for (const auto& r : next) {
        if (r && !Contains(before, r.get())) EventSystem::Send(r.get(), &Component::OnPointerEnter, "OnPointerEnter", data);
    }
}

void ExitAll(int id, Pointer& p) {
    // Taking the chain out first means a second call finds it empty and sends no further exits.
    const Chain before = std::move(p.hovered);
    p.hovered.clear();
    p.hoveredAt = 0;
    const PointerEventData data = MakeData(id, p, nullptr, glm::vec2(0.0f));
    for (const auto& r : before) {
        if (r) EventSystem::Send(r.get(), &Component::OnPointerExit, "OnPointerExit", data);
    }
}

void Press(int id, Pointer& p, glm::vec2 position, GameObject* hit) {
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    // Both positions start here, so the next Move measures its delta from the press and not from
    // where the pointer was before.
    p.position = p.pressPosition = position;
    p.pressChain = PressChain(hit, &p.dragAtOnce);
    GameObject* control = hit;
    // The chain may end at a canvas or at the top of the hierarchy, so its last entry counts as
    // the pressed control only if it has a Selectable. Otherwise the hit object itself is
    // recorded.
    if (!p.pressChain.empty() && p.pressChain.back() && p.pressChain.back()->GetComponent<Selectable>()) {
        control = p.pressChain.back().get();
    }
    p.press = Ref<GameObject>(control);
    UpdateHover(id, p, hit, glm::vec2(0.0f));
    SendChain(p.pressChain, &Component::OnPointerDown, "OnPointerDown", MakeData(id, p, hit, glm::vec2(0.0f)));
}

void Move(int id, Pointer& p, glm::vec2 position, GameObject* hit) {
    // Must be read before the stored position is overwritten.
    const glm::vec2 delta = position - p.position;
    p.position = position;
    UpdateHover(id, p, hit, delta);
    if (!p.pressed || p.pressChain.empty()) return;
    if (!p.dragging) {
        const bool moved = delta != glm::vec2(0.0f);
        // Measured from the press point and not per frame, so slow movement adds up. With a
        // threshold of 10, steps of 2 pixels in one direction start the drag on the fifth.
        const bool far = glm::length(position - p.pressPosition) >= static_cast<float>(EventSystem::pixelDragThreshold);
        if ((p.dragAtOnce && moved) || far) {
            p.dragging = true;
            SendChain(p.pressChain, &Component::OnBeginDrag, "OnBeginDrag", MakeData(id, p, hit, delta));
        }
    }
    // The frame that starts a drag also sends its first OnDrag when the pointer moved. Dragging
    // leaves eligibleForClick set, so lifting over the pressed object still clicks.
    if (p.dragging && delta != glm::vec2(0.0f)) {
        SendChain(p.pressChain, &Component::OnDrag, "OnDrag", MakeData(id, p, hit, delta));
    }
}

// Sends up, then click, then end of drag. The press state is cleared only afterwards, since the
// data for each callback is read from it. Passing click as false ends the press without a click.
void Release(int id, Pointer& p, GameObject* hit, bool click) {
    if (!p.pressed) return;
    const PointerEventData up = MakeData(id, p, hit, glm::vec2(0.0f));
    SendChain(p.pressChain, &Component::OnPointerUp, "OnPointerUp", up);
    if (click && p.eligibleForClick && hit) {
        Chain targets;
        for (const auto& r : p.pressChain) {
            GameObject* g = r.get();
            // Keeps the pressed objects that the lift point still belongs to. Pressing a button's
            // label and lifting on its icon drops the label, but the button is above both and gets
            // the click.
            if (g && hit->transform().IsChildOf(&g->transform())) targets.push_back(r);
        }
        if (!targets.empty()) {
            const double now = Time::unscaledTime();
            // The gap runs from the pointer's previous click. On one pointer, clicks at 1.0, 1.2
            // and 1.6 seconds count 1, 2 and 1 again, because the last gap of 0.4 is too long.
            p.clickCount = (p.lastClickTime >= 0.0 && now - p.lastClickTime < kMultiClickSeconds) ? p.clickCount + 1 : 1;
            p.lastClickTime = now;
            SendChain(targets, &Component::OnPointerClick, "OnPointerClick", MakeData(id, p, hit, glm::vec2(0.0f)));
        }
    }
    if (p.dragging) {
        SendChain(p.pressChain, &Component::OnEndDrag, "OnEndDrag", MakeData(id, p, hit, glm::vec2(0.0f)));
    }
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.press.reset();
    p.pressChain.clear();
    // A lifted finger is over nothing; the mouse stays where it is.
    if (id != Input::kMouseFingerId) ExitAll(id, p);
}

}  // namespace

void EventSystem::Send(GameObject* target, Callback callback, const char* name, const PointerEventData& data) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) return;
    // Collected first, so a callback that adds a component does not disturb the loop. The enabled
    // check comes right before each call, so a component switched off by an earlier one is
    // skipped.
    std::vector<Component*> receivers;
    for (const auto& c : target->components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        if (!c->isActiveAndEnabled()) continue;
        try {
            (c->*callback)(data);
        } catch (const std::exception& e) {
            Log::Error(c->TypeName() + "." + name + " failed: " + e.what());
        } catch (...) {
            Log::Error(c->TypeName() + "." + name + " failed");
        }
    }
}

void EventSystem::Install() {
    State& s = S();
    if (s.installed) return;
    // One hook only: a second Process in the same frame would see a repeated frame number and drop
    // every pointer.
    s.installed = true;
    Input::Install();
    Engine::Get().AddHook(Engine::Phase::Input, [] { EventSystem::Process(); });
}

void EventSystem::SetEnabled(bool enabled) {
    State& s = S();
    // Setting the same value again leaves held pointers alone. A real change clears them without
    // sending up or exit callbacks.
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    s.pointers.clear();
}

bool EventSystem::enabled() { return S().enabled; }

void EventSystem::Reset() {
    S().pointers.clear();
    // Lets the next frame number, whatever it is, pass the repeat check in Process. The hook and
    // the enabled switch are left as they are.
    S().frame = -1;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    Canvas::ForceUpdateCanvases();
    return TopHit(*Canvas::ScreenItems(), screenPoint);
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    Canvas::ForceUpdateCanvases();
    // Holding the shared pointer keeps the list alive for the whole loop.
    const std::shared_ptr<const DrawItems> kept = Canvas::ScreenItems();
    const DrawItems& items = *kept;
    std::vector<Graphic*> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->raycastTarget && Hits(*it, screenPoint)) out.push_back(it->graphic);
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const auto& pointers = S().pointers;
    auto it = pointers.find(pointerId);
    // Answers from the last Process, without a new hit test. An unknown id counts as not over
    // anything.
    return it != pointers.end() && static_cast<bool>(it->second.lastHit);
}

GameObject* EventSystem::PressedObject(int pointerId) {
    const auto& pointers = S().pointers;
    auto it = pointers.find(pointerId);
    return (it != pointers.end() && it->second.pressed) ? it->second.press.get() : nullptr;
}

void EventSystem::Process() {
    State& s = S();
    const std::int64_t now = Time::frameCount();
    // The hook runs once per frame and every frame has a new number: a number seen before
    // means the engine was reset, and the fingers of the old world are gone.
    if (now <= s.frame) s.pointers.clear();
    s.frame = now;

    Input::BeginFrame();
    Canvas::ForceUpdateCanvases();
    // Input and canvas fitting have already run by here, so both go on while pointer processing is
    // off.
    if (!s.enabled) return;

    const std::vector<Touch> touches = Input::touches();
    const bool hover = Input::mousePresent() && touches.empty();
    // With pointers still held the frame must go on even without input, so that the sweep at the
    // end can release them.
    if (touches.empty() && !hover && s.pointers.empty()) return;

    // A snapshot: what the callbacks below change is hit-tested from the next frame on.
    const std::shared_ptr<const DrawItems> kept = Canvas::ScreenItems();
    const DrawItems& graphics = *kept;
    for (auto& [id, p] : s.pointers) p.seen = false;

    for (const Touch& t : touches) {
        Pointer& p = s.pointers[t.fingerId];
        p.seen = true;
        GameObject* hit = TopHit(graphics, t.position);
        p.lastHit = Ref<GameObject>(hit);
        switch (t.phase) {
            case TouchPhase::Began:
                // Ends the earlier press without a click, so its objects hear an up before the
                // next down.
                if (p.pressed) Release(t.fingerId, p, hit, false);
                Press(t.fingerId, p, t.position, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger may already be down when first met here, for example after SetEnabled
                // dropped the pointers. It is then treated as a new press.
                if (!p.pressed) {
                    Press(t.fingerId, p, t.position, hit);
                } else {
                    Move(t.fingerId, p, t.position, hit);
                }
                break;
            case TouchPhase::Ended:
                // The last movement is applied first, so it can still start or continue a drag and
                // update the hover before the lift.
                if (p.pressed) Move(t.fingerId, p, t.position, hit);
                Release(t.fingerId, p, hit, true);
                break;
            case TouchPhase::Canceled:
                Release(t.fingerId, p, hit, false);
                break;
        }
    }

    if (hover) {
        Pointer& p = s.pointers[Input::kMouseFingerId];
        p.seen = true;
        const glm::vec2 at = Input::mousePosition();
        GameObject* hit = TopHit(graphics, at);
        p.lastHit = Ref<GameObject>(hit);
        Move(Input::kMouseFingerId, p, at, hit);
    }

    // Fingers that vanished without lifting (input reset, focus lost) are let go.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        if (!it->second.seen) {
            Release(it->first, it->second, nullptr, false);
            // Needed after Release, which returns early for a pointer that is not pressed and
            // leaves the mouse's hover chain in place.
            ExitAll(it->first, it->second);
            it = s.pointers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tl
