/*
 * Lets a test find interface and scene objects by name, read their state and operate them with
 * injected touches and keys. A command that taps or drags looks the object up, checks a screen
 * point for it and picks a finger, then injects one touch phase at a time and steps the driver a
 * frame after each. Fingers left down are remembered by control name in a table that press,
 * release and slider share and that finger choice consults. The raw touch and key commands inject
 * without stepping, so the caller must advance time. Wait conditions only read state.
 */
#include "app/AutomationUi.h"

#include <cmath>
#include <map>
#include <string>

#include "app/AutomationDriver.h"
#include "localization/Observer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"

namespace tl {
namespace {

using Json = AutomationDriver::Json;
using Refused = AutomationDriver::Refused;

// One locator serves the whole process. It starts empty, which ScreenPointOf takes to mean that
// the main camera decides.
ScreenPointLocator& Locator() {
    static ScreenPointLocator l;
    return l;
}

// Fingers the driver holds down with "press", by control name.
struct Held {
    int finger;
    // The press point, or the end of the drag for a slider left held; release lifts the finger
    // here.
    glm::vec2 point;
};
std::map<std::string, Held>& HeldFingers() {
    static std::map<std::string, Held> h;
    return h;
}

// The search starts at the object itself, so a disabled canvas on the object counts too. It
// returns the nearest one, which TapPoint names in its refusal.
Canvas* HiddenCanvasAbove(const GameObject* g) {
    for (const GameObject* at = g; at; at = at->parent()) {
        for (Canvas* c : at->GetComponents<Canvas>()) {
            if (!c->enabled()) return c;
        }
    }
    return nullptr;
}

// The object of that name in the loaded scenes. Several pop-ups carry buttons of the same
// name ("Retry", "Home"), so one that is shown wins over one on a hidden canvas, and an active
// one over an inactive one.
GameObject* FindNamed(const std::string& name) {
    // Each fallback keeps the first match in object order; only a shown match ends the scan early.
    GameObject* hidden = nullptr;
    GameObject* inactive = nullptr;
    for (const auto& o : Engine::Get().objects()) {
        if (o->destroyed() || o->name != name) continue;
        if (o->activeInHierarchy()) {
            if (!HiddenCanvasAbove(o.get())) return o.get();
            if (!hidden) hidden = o.get();
        } else if (!inactive) {
            inactive = o.get();
        }
    }
    return hidden ? hidden : inactive;
}

bool OnCanvas(const GameObject* g) { return g->GetComponentInParent<Canvas>() != nullptr; }

// Accepts null, so a failed lookup simply reads as not visible. An object with neither a graphic
// nor a text mesh of its own counts as visible once it is active and under no hidden canvas.
bool Visible(const GameObject* g) {
    if (!g || g->destroyed() || !g->activeInHierarchy()) return false;
    if (HiddenCanvasAbove(g)) return false;
    if (const Graphic* own = g->GetComponent<Graphic>()) return own->enabled() && own->drawColor().a > 0.0f;
    if (const TextMesh* label = g->GetComponent<TextMesh>()) return label->enabled() && label->color.a > 0.0f;
    return true;
}

// The object's own text wins over a dropdown's caption, and that over a label further down, such
// as the one inside a button. No text at all gives nullopt, which is distinct from an empty label.
std::optional<std::string> TextOf(const GameObject* g) {
    if (const Text* t = g->GetComponent<Text>()) return t->text;
    if (const TextMesh* t = g->GetComponent<TextMesh>()) return t->text;
    if (const Dropdown* d = g->GetComponent<Dropdown>(); d && d->captionText) return d->captionText->text;
    if (const Text* t = g->GetComponentInChildren<Text>(true)) return t->text;
    return std::nullopt;
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json Col(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

std::optional<glm::vec2> ScreenPointOf(GameObject* g) {
    // Both tests matter: a rect transform outside any canvas is treated as a scene object and goes
    // on to the locator or camera.
    if (const RectTransform* r = RectTransform::Of(g); r && OnCanvas(g)) return r->LocalToScreen(r->rect().center());
    // A locator's answer is final: when it returns nothing, the camera is not tried.
    if (Locator()) return Locator()(g);
    // A 3D object is tapped where the main camera shows it.
    if (const Camera* camera = Camera::main()) {
        const glm::vec3 s = camera->WorldToScreenPoint(g->transform().position());
        // A point with z at or below zero is not in front of the camera, so its x and y are no
        // place to tap.
        if (s.z > 0.0f) return glm::vec2(s.x, s.y);
    }
    return std::nullopt;
}

GameObject* RequireObject(const Json& request) {
    const std::string name = AutomationDriver::RequireString(request, "name");
    GameObject* g = FindNamed(name);
    if (!g) throw Refused("no object named " + name);
    return g;
}

// Where a finger would tap the control; refuses, with the reason, when a finger could not.
glm::vec2 TapPoint(GameObject* g, std::optional<glm::vec2> at = std::nullopt) {
    const std::string& name = g->name;
    // The refusals run from the object's own state to what lies over it, so the message names the
    // first reason met. Nothing has been injected yet, so a refused tap leaves no finger down.
    if (!g->activeInHierarchy()) throw Refused(name + " is inactive");
    if (Canvas* hidden = HiddenCanvasAbove(g)) throw Refused(name + " is on a hidden canvas (" + hidden->gameObject()->name + ")");
    // Layout must be current before the centre is measured and the raycast is made, or a control
    // changed since the last frame could be tapped at its old place.
    Canvas::ForceUpdateCanvases();
    Canvas* canvas = g->GetComponentInParent<Canvas>();
    if (canvas && canvas->rootCanvas()->renderMode == RenderMode::WorldSpace)
        throw Refused(name + " is on a world-space canvas, which takes no taps");
    const std::optional<glm::vec2> point = at ? at : ScreenPointOf(g);
    if (!point) throw Refused(name + " is neither on a canvas nor in view of the main camera");
    const glm::vec2 p = *point;
    // NaN compares false with every bound, so it needs its own test. The edges are allowed: on a
    // 1280 by 720 screen (1280, 720) passes and (1280.5, 300) is refused.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0.0f || p.y < 0.0f ||
        p.x > static_cast<float>(Screen::width()) || p.y > static_cast<float>(Screen::height()))
        throw Refused(name + " is off the screen (at " + FormatFloat(p.x) + ", " + FormatFloat(p.y) + ")");
    GameObject* hit = EventSystem::Raycast(p);
    if (canvas) {
        if (!hit) throw Refused(name + " takes no taps (nothing to hit at its centre)");
        // A hit on a part below the control, such as a button's label, still counts as hitting the
        // control.
        if (!hit->transform().IsChildOf(&g->transform())) throw Refused(name + " is covered by " + hit->name);
    } else if (hit) {
        // A tap meant for the scene lands on the interface first.
        throw Refused(name + " is covered by " + hit->name);
    }
    return p;
}

float RequireNumber(const Json& request, const char* member) {
    return AutomationDriver::RequireFloat(AutomationDriver::Require(request, member), member);
}

// Finger numbers a test could mean: a hand has few, and the input keeps them in a small table.
int RequireFinger(const Json& v) {
    // A JSON 1.0 is a floating-point number and is refused, as is the string "1".
    if (!v.is_number_integer()) throw Refused("\"id\" must be a whole number");
    // The range is checked in 64 bits before narrowing, so 4294967296 is refused instead of
    // possibly wrapping to finger 0.
    const long long id = v.get<long long>();
    if (id < 0 || id > 99) throw Refused("\"id\" must be from 0 to 99");
    return static_cast<int>(id);
}

// An id in the request is used as given; only the search below skips busy fingers. With finger 0
// held by an earlier press, a click without an id gets finger 1.
int FreeFinger(const Json& request) {
    if (request.contains("id")) return RequireFinger(request["id"]);
    // One finger, as a player would use; a second one when a test already holds the first.
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : Input::touches()) {
            // A finger whose touch has ended or been cancelled is free again, even while the input
            // still lists it.
            if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) used = true;
        }
        // Held fingers count as used whatever the input lists for them.
        for (const auto& [n, h] : HeldFingers()) {
            if (h.finger == id) used = true;
        }
        if (!used) return id;
    }
}

// Names are matched in lower case only. An unknown one gives nullopt, so the caller can answer
// with the list of valid phases.
std::optional<TouchPhase> PhaseFromName(const std::string& s) {
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    if (s == "canceled" || s == "cancelled") return TouchPhase::Canceled;
    return std::nullopt;
}

// Members that do not apply are set to null, so a test can read them without checking the kind of
// object first. The exception is "rect", which is present only for elements on a canvas.
void Describe(GameObject* g, Json& a) {
    a["found"] = true;
    a["active"] = g->activeInHierarchy();
    a["visible"] = Visible(g);
    const auto text = TextOf(g);
    a["text"] = text ? Json(*text) : Json(nullptr);
    if (const Graphic* gr = g->GetComponent<Graphic>()) {
        // This is the colour field itself, while Visible judges by drawColor(), so the two are
        // read from different sources.
        a["color"] = Col(gr->color);
    } else if (const TextMesh* tm = g->GetComponent<TextMesh>()) {
        a["color"] = Col(tm->color);
    } else {
        a["color"] = nullptr;
    }
    if (const Selectable* s = g->GetComponent<Selectable>()) {
        a["interactable"] = s->interactable && s->enabled();
    } else {
        a["interactable"] = nullptr;
    }
    if (const Slider* s = g->GetComponent<Slider>()) {
        a["value"] = s->value();
    } else if (const Toggle* t = g->GetComponent<Toggle>()) {
        a["value"] = t->isOn();
    } else if (const Dropdown* d = g->GetComponent<Dropdown>()) {
        a["value"] = d->value();
    } else {
        a["value"] = nullptr;
    }
    a["position"] = Vec(g->transform().position());
    a["scale"] = Vec(g->transform().localScale());
    if (const RectTransform* r = RectTransform::Of(g); r && OnCanvas(g)) {
        // Brings the layout up to date so the corners match what TapPoint would use.
        Canvas::ForceUpdateCanvases();
        const Rect s = r->screenRect();
        a["rect"] = Json::array({s.xMin(), s.yMin(), s.xMax(), s.yMax()});
    }
}

}  // namespace

// Replaces the previous locator; passing an empty function brings back the main camera's view.
void SetScreenPointLocator(ScreenPointLocator locator) { Locator() = std::move(locator); }

void RegisterUiAutomation(AutomationDriver& driver) {
    EventSystem::Install();
    // The table outlives any one driver, so a new registration starts without fingers from an
    // earlier one. This only forgets them: no touch is ended.
    HeldFingers().clear();

    driver.AddCommand("find", [](const Json& r, Json& a) {
        const std::string name = AutomationDriver::RequireString(r, "name");
        GameObject* g = FindNamed(name);
        // A missing object is a normal answer here, not a refusal, so tests can check that
        // something is absent.
        if (!g) {
            a["found"] = false;
            return;
        }
        Describe(g, a);
    });
    // Every text a player sees now: interface labels on shown canvases and texts in the world;
    // with "all", also those waiting on hidden pop-ups and inactive objects.
    driver.AddCommand("texts", [](const Json& r, Json& a) {
        const bool all = r.value("all", false);
        a["texts"] = Json::array();
        for (const auto& o : Engine::Get().objects()) {
            const Text* t = o->GetComponent<Text>();
            const TextMesh* m = t ? nullptr : o->GetComponent<TextMesh>();
            // Destroyed objects are left out even with "all"; that option lifts only the
            // visibility test.
            if ((!t && !m) || o->destroyed() || (!all && !Visible(o.get()))) continue;
            Json item{{"name", o->name}, {"text", t ? t->text : m->text}};
            if (const Observer* bound = o->GetComponent<Observer>()) item["key"] = bound->key;
            if (t) {
                // What the label lays its text out with, for checks that every language fits.
                const Rect box = RectTransform::Of(o.get())->rect();
                // These are the rect's local units, the space ScreenPointOf converts from, unlike
                // the screen corners that find reports.
                item["box"] = Json::array({box.width, box.height});
                item["fontSize"] = t->fontSize;
                item["wrap"] = t->horizontalOverflow == HorizontalWrapMode::Wrap;
                item["truncate"] = t->verticalOverflow == VerticalWrapMode::Truncate;
                item["lineSpacing"] = t->lineSpacing;
                // Left out when best fit is off, so its presence alone tells a test that the size
                // may shrink or grow.
                if (t->resizeTextForBestFit) item["bestFit"] = Json::array({t->resizeTextMinSize, t->resizeTextMaxSize});
            }
            a["texts"].push_back(std::move(item));
        }
    });

    driver.AddCommand("click", [&driver](const Json& r, Json& a) {
        GameObject* g = RequireObject(r);
        const glm::vec2 p = TapPoint(g);
        const int finger = FreeFinger(r);
        // Each phase gets a frame of its own, so the game sees the finger down before it sees it
        // lift. A click therefore costs two frames, about 33 ms of play at the default frame time.
        Input::InjectTouch(finger, TouchPhase::Began, p);
        driver.Step(1);
        Input::InjectTouch(finger, TouchPhase::Ended, p);
        driver.Step(1);
        a["x"] = p.x;
        a["y"] = p.y;
    });

    driver.AddCommand("press", [&driver](const Json& r, Json& a) {
        GameObject* g = RequireObject(r);
        // The table holds one finger per name; a second press would overwrite the first, and
        // release could no longer lift it.
        if (HeldFingers().count(g->name)) throw Refused(g->name + " is already pressed");
        const glm::vec2 p = TapPoint(g);
        const int finger = FreeFinger(r);
        // Recorded before the step, which can throw on a stop signal, so the table already knows
        // about the finger by then.
        HeldFingers()[g->name] = Held{finger, p};
        Input::InjectTouch(finger, TouchPhase::Began, p);
        driver.Step(1);
        a["x"] = p.x;
        a["y"] = p.y;
        a["id"] = finger;
    });

    driver.AddCommand("release", [&driver](const Json& r, Json& a) {
        const std::string name = AutomationDriver::RequireString(r, "name");
        // Looks up the table, not the scene, so a finger can be lifted after its control has been
        // destroyed.
        auto it = HeldFingers().find(name);
        if (it == HeldFingers().end()) throw Refused(name + " is not pressed");
        // Copied first, because erasing the entry invalidates the iterator.
        const Held held = it->second;
        HeldFingers().erase(it);
        // The finger lifts where it came down, even if the control has moved or gone since.
        Input::InjectTouch(held.finger, TouchPhase::Ended, held.point);
        driver.Step(1);
        a["x"] = held.point.x;
        a["y"] = held.point.y;
    });

    driver.AddCommand("slider", [&driver](const Json& r, Json& a) {
        GameObject* g = RequireObject(r);
        Slider* s = g->GetComponent<Slider>();
        if (!s) throw Refused(g->name + " is not a slider");
        const float wanted = RequireNumber(r, "value");
        if (!std::isfinite(wanted)) throw Refused("\"value\" must be a finite number");
        const bool hold = r.value("hold", false);
        // The grab point is measured before TapPoint does its own layout update, so one is needed
        // here as well.
        Canvas::ForceUpdateCanvases();
        // Grab the handle where it is (or the bar at the current value), then drag.
        RectTransform* handle = s->handleRect.get();
        std::optional<glm::vec2> grab;
        if (handle && handle->gameObject()->activeInHierarchy()) {
            grab = handle->LocalToScreen(glm::vec2(0.0f));
        } else {
            grab = s->ScreenPointForValue(s->value());
        }
        // Passing the grab point makes TapPoint test that spot instead of the slider's centre,
        // with the same refusals for covered or off-screen controls.
        const glm::vec2 from = TapPoint(g, grab);
        const glm::vec2 to = s->ScreenPointForValue(wanted);
        const int finger = FreeFinger(r);
        Input::InjectTouch(finger, TouchPhase::Began, from);
        driver.Step(1);
        Input::InjectTouch(finger, TouchPhase::Moved, to);
        driver.Step(1);
        // A full drag takes three frames; with "hold" it stops after two and the finger stays down
        // until release is called with the slider's name.
        if (!hold) {
            Input::InjectTouch(finger, TouchPhase::Ended, to);
            driver.Step(1);
        } else {
            HeldFingers()[g->name] = Held{finger, to};
        }
        // Pixels cannot always express the value exactly; put it on the value asked for.
        const float lo = std::min(s->minValue(), s->maxValue());
        // Sorting the ends keeps std::clamp valid when the minimum is above the maximum, since it
        // requires low not to exceed high.
        const float hi = std::max(s->minValue(), s->maxValue());
        const float target = std::clamp(wanted, lo, hi);
        // A thousandth of the range. On a slider from 0 to 1 asked for 0.5, a drag that ends at
        // 0.4996 is set to 0.5, while one that ends at 0.49 is left alone.
        const float tolerance = (hi - lo) * 1e-3f;
        // A larger gap means the drag did not do its work, and the answer then shows the value
        // really reached instead of hiding that.
        if (s->IsInteractable() && s->value() != target && std::abs(s->value() - target) <= tolerance) s->SetValue(target);
        a["value"] = s->value();
    });

    driver.AddCommand("touch", [](const Json& r, Json&) {
        const int id = RequireFinger(AutomationDriver::Require(r, "id"));
        const std::string phaseName = AutomationDriver::RequireString(r, "phase");
        const auto phase = PhaseFromName(phaseName);
        if (!phase) throw Refused("unknown phase " + phaseName + " (began, moved, stationary, ended, canceled)");
        // Without coordinates the finger stays at its last known position, so "ended" needs only
        // the id and the phase.
        glm::vec2 p(0.0f);
        bool known = false;
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == id) {
                p = t.position;
                known = true;
            }
        }
        const bool placed = r.contains("x") || r.contains("y");
        if (placed) {
            // Giving either coordinate makes both required, because RequireNumber refuses a
            // missing one.
            p = glm::vec2(RequireNumber(r, "x"), RequireNumber(r, "y"));
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Refused("\"x\" and \"y\" must be finite");
        } else if (!known && (*phase == TouchPhase::Began || *phase == TouchPhase::Moved)) {
            throw Refused("a " + phaseName + " touch needs \"x\" and \"y\"");
        }
        Input::InjectTouch(id, *phase, p);
    });

    driver.AddCommand("key", [](const Json& r, Json& a) {
        const std::string name = AutomationDriver::RequireString(r, "key");
        const auto key = KeyCodeFromName(name);
        if (!key) throw Refused("unknown key " + name);
        // With "down" the key keeps that state until another request changes it, which lets a test
        // hold a key over many frames.
        if (r.contains("down")) {
            if (!r["down"].is_boolean()) throw Refused("\"down\" must be true or false");
            Input::InjectKey(*key, r["down"].get<bool>());
        } else {
            // A tap: down in the next frame, up in the one after.
            Input::InjectKey(*key, true);
            Input::InjectKey(*key, false);
        }
        a["key"] = KeyCodeName(*key);
    });

    driver.AddCondition("active", [](const Json& c) {
        // The driver selects a condition by this member, so it is present when read; on a const
        // object, [] must not be used for a missing key.
        if (!c["active"].is_string()) throw Refused("\"active\" must be an object name");
        return GameObject::Find(c["active"].get<std::string>()) != nullptr;
    });
    driver.AddCondition("visible", [](const Json& c) {
        if (!c["visible"].is_string()) throw Refused("\"visible\" must be an object name");
        // An object that does not exist yet gives false, so a wait can begin before it is created.
        return Visible(FindNamed(c["visible"].get<std::string>()));
    });
    driver.AddCondition("text", [](const Json& c) {
        if (!c["text"].is_string()) throw Refused("\"text\" must be an object name");
        GameObject* g = FindNamed(c["text"].get<std::string>());
        const auto text = g ? TextOf(g) : std::nullopt;
        // When both members are given, "equals" decides and "contains" is not looked at. A missing
        // object or one without text gives false, even when compared with an empty string.
        if (c.contains("equals")) {
            if (!c["equals"].is_string()) throw Refused("\"equals\" must be a string");
            return text && *text == c["equals"].get<std::string>();
        }
        if (c.contains("contains")) {
            if (!c["contains"].is_string()) throw Refused("\"contains\" must be a string");
            // An empty "contains" matches any text, so it can be used to wait until the object has
            // text at all.
            return text && text->find(c["contains"].get<std::string>()) != std::string::npos;
        }
        // Throwing reports the incomplete condition at once, where false would look like text that
        // has not arrived yet.
        throw Refused("a text condition needs \"equals\" (or \"contains\")");
    });
}

}  // namespace tl
