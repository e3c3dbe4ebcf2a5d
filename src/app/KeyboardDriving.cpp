#include "app/KeyboardDriving.h"

#include <algorithm>
#include <exception>
#include <map>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace tl {
namespace {

// Pointer ids of the keys' fingers, well clear of real fingers and the mouse.
constexpr int kKeyPointerBase = -1000;

struct Held {
    Ref<GameObject> control;
    PointerEventData data;
};

struct State {
    bool installed = false;
    std::int64_t lastFrame = -1;
    std::map<int, Held> held;  // by key
};

State& S() {
    static State s;
    return s;
}


glm::vec2 CentreOf(GameObject* g) {
    const RectTransform* rt = RectTransform::Of(g);
    return rt ? rt->screenRect().center() : glm::vec2(0.0f);
}

// Nothing lies over the control where a finger would touch it: a pop-up's dimming layer
// covers everything behind it, so no key reaches past a pop-up on show.
bool Uncovered(GameObject* g) {
    const GameObject* hit = EventSystem::Raycast(CentreOf(g));
    return hit && hit->transform().IsChildOf(&g->transform());
}

// A control a finger could operate now: active, drawn on a shown canvas, interactable, and
// not covered by anything in front of it.
bool Usable(GameObject* g) {
    if (!g || g->destroyed() || !g->activeInHierarchy()) return false;
    const Selectable* s = g->GetComponent<Selectable>();
    if (!s || !s->IsInteractable()) return false;
    const Graphic* face = s->targetGraphic.get();
    if (!face) face = g->GetComponent<Graphic>();
    bool shown = false;
    if (face) {
        shown = face->IsDrawn() && face->drawColor().a > 0.0f;
    } else {
        // A control without a face of its own (a slider) shows through its parts.
        for (const Graphic* part : g->GetComponentsInChildren<Graphic>())
            if (part->IsDrawn()) shown = true;
    }
    return shown && Uncovered(g);
}

// `besides`: a canvas whose controls this search leaves out.
GameObject* FindUsable(const std::string& name, const char* besides = nullptr) {
    for (const auto& o : Engine::Get().objects()) {
        if (o->name != name) continue;
        if (besides) {
            const Canvas* canvas = o->GetComponentInParent<Canvas>();
            if (canvas && canvas->rootCanvas()->gameObject()->name == besides) continue;
        }
        if (Usable(o.get())) return o.get();
    }
    return nullptr;
}

PointerEventData PointerAt(int key, GameObject* control, glm::vec2 position) {
    PointerEventData d;
    d.pointerId = kKeyPointerBase - key;
    d.position = position;
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = control;
    d.pointerEnter = control;
    d.pointerPress = control;
    return d;
}

// Puts a key's finger down on a control.
bool Press(int key, GameObject* control, glm::vec2 at) {
    if (!control || S().held.count(key)) return false;
    Held h{Ref<GameObject>(control), PointerAt(key, control, at)};
    S().held[key] = h;
    EventSystem::Send(control, &Component::OnPointerDown, "OnPointerDown", h.data);
    return true;
}

// Lifts a key's finger; over a control that is still there, that is a click.
void Lift(int key, bool click) {
    auto it = S().held.find(key);
    if (it == S().held.end()) return;
    Held h = it->second;
    S().held.erase(it);
    GameObject* g = h.control.get();
    if (!g) return;
    EventSystem::Send(g, &Component::OnPointerUp, "OnPointerUp", h.data);
    if (click && Usable(g)) EventSystem::Send(g, &Component::OnPointerClick, "OnPointerClick", h.data);
}

bool Down(KeyCode a) { return Input::GetKeyDown(a); }
bool Up(KeyCode a) { return Input::GetKeyUp(a); }
bool HeldKey(KeyCode a) { return Input::GetKey(a); }

// A button worked by one key: down with the key, up (and a click) when it is let go.
void ButtonKey(KeyCode key, const std::vector<std::string>& names, const char* besides = nullptr) {
    const int k = static_cast<int>(key);
    if (Down(key)) {
        for (const std::string& n : names) {
            if (GameObject* g = FindUsable(n, besides)) {
                Press(k, g, CentreOf(g));
                break;
            }
        }
    }
    if (Up(key)) Lift(k, true);
}

void ThrottleKeys() {
    const bool up = HeldKey(KeyCode::W) || HeldKey(KeyCode::UpArrow);
    const bool down = HeldKey(KeyCode::S) || HeldKey(KeyCode::DownArrow);
    if (up == down) return;
    GameObject* g = FindUsable(KeyboardDriving::kThrottle);
    Slider* slider = g ? g->GetComponent<Slider>() : nullptr;
    if (!slider) return;
    const float range = slider->maxValue() - slider->minValue();
    const float step = KeyboardDriving::kThrottleRate * range * Time::unscaledDeltaTime();
    slider->SetValue(slider->value() + (up ? step : -step));
}

// The switch slider is pushed to one end while the key is held; letting go springs it back
// the way a finger letting go does.
void SwitchKey(KeyCode key, bool right) {
    const int k = static_cast<int>(key);
    if (Down(key)) {
        GameObject* g = FindUsable(KeyboardDriving::kSwitch);
        Slider* slider = g ? g->GetComponent<Slider>() : nullptr;
        // The finger lands on the handle, so the press itself moves nothing.
        if (slider && Press(k, g, slider->ScreenPointForValue(slider->value())))
            slider->SetValue(right ? slider->maxValue() : slider->minValue());
    }
    if (Up(key)) Lift(k, false);
}

}  // namespace

const std::vector<std::string>& KeyboardDriving::ConfirmButtons() {
    static const std::vector<std::string> names{"DoorOpen", "DoorClose", "InsOkButton", "tutorialContinue",
                                                "NextLevel", "Resume", "CloseExit", "ReverseBtn"};
    return names;
}

void KeyboardDriving::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    Input::Install();
    Engine::Get().AddHook(Engine::Phase::Input, [] { Step(); });
}

void KeyboardDriving::Step() {
    State& s = S();
    const std::int64_t frame = Time::frameCount();
    if (frame == s.lastFrame) return;
    // A new world (the engine was reset): the held controls are gone.
    if (frame < s.lastFrame) s.held.clear();
    s.lastFrame = frame;
    Input::BeginFrame();
    // A full-screen ad covers the level: its controls are out of reach until it closes.
    if (DesktopAdScreen::IsOpen()) return ReleaseAll();

    ThrottleKeys();
    ButtonKey(KeyCode::Space, {kBrake});
    ButtonKey(KeyCode::H, {kHorn});
    ButtonKey(KeyCode::R, {kDirection});
    ButtonKey(KeyCode::C, {kCamera});
    ButtonKey(KeyCode::L, {kLights});
    ButtonKey(KeyCode::P, {kPause, kResume});
    // Return answers what is on show, never a driving control (the driving screen has a
    // "ReverseBtn" of its own, the backing-away run, which the crash pop-up's continue shares).
    ButtonKey(KeyCode::Return, ConfirmButtons(), kDrivingControls);
    SwitchKey(KeyCode::Q, false);
    SwitchKey(KeyCode::LeftArrow, false);
    SwitchKey(KeyCode::E, true);
    SwitchKey(KeyCode::RightArrow, true);

    // Keys released while the window had no focus never report going up.
    std::vector<int> stale;
    for (const auto& [key, h] : s.held)
        if (!Input::GetKey(static_cast<KeyCode>(key))) stale.push_back(key);
    for (int key : stale) Lift(key, false);
}

void KeyboardDriving::ReleaseAll() {
    std::vector<int> keys;
    for (const auto& [key, h] : S().held) keys.push_back(key);
    for (int key : keys) Lift(key, false);
}

}  // namespace tl
