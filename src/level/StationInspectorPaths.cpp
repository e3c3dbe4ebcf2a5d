/*
 * Publishes the level timer and the scene's signals as inspector paths that read live state. A set
 * of Encode overloads turns scene references, colours and signal aspects into JSON, and the Fields
 * overloads build one object per signal or release zone from them. TimerField binds single timer
 * fields, while ByName gathers the components of one type into an object keyed by name. Timer and
 * components are found anew at each access, so registration needs neither to exist.
 */
#include "level/StationInspectorPaths.h"

#include <array>
#include <functional>
#include <string>

#include "level/GameTimerHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"
#include "world/AITrainSignalHandler.h"
#include "world/TrainSignalController.h"
#include "world/TrainSignalHandler.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// The active value is that of the whole hierarchy, so an object under a switched-off parent reads
// as inactive even if its own switch is on.
json Encode(const tl::GameObject* g) {
    if (!g) return nullptr;
    return json{{"name", g->name}, {"active", g->activeInHierarchy()}};
}

// Extends the object's JSON with the component's own enabled state, which is separate: a disabled
// collider can sit on an active object.
json Encode(const tl::Component* c) {
    if (!c) return nullptr;
    json out = Encode(c->gameObject());
    out["enabled"] = c->enabled();
    return out;
}

template <class T>
json Encode(const tl::Ref<T>& ref) {
    // The type of the raw pointer selects the overload: a game object gives name and active, a
    // component adds enabled. An empty reference becomes null.
    return Encode(ref.get());
}

template <class T, std::size_t N>
json Encode(const std::array<T, N>& values) {
    json out = json::array();
    // Order and length are kept, with null for an empty slot, so a position in the JSON is the
    // index in the array.
    for (const auto& v : values) out.push_back(Encode(v));
    return out;
}

json Encode(const tl::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

json Encode(e_TRAIN_SIGNAL aspect) { return tl::EnumToString(aspect); }

// ByName calls Fields on whatever type it is given, so a new kind of component needs an overload
// here before it can be registered.
json Fields(const TrainSignalHandler& s) {
    return json{{"mCurrentSignal", Encode(s.mCurrentSignal)},
                {"SignalEffect", Encode(s.SignalEffect)},
                {"mg_signalRed", Encode(s.mg_signalRed)},
                {"mg_signalGreen", Encode(s.mg_signalGreen)},
                {"_trainAlertEntryCollider", Encode(s._trainAlertEntryCollider)},
                {"_trainAlertExitCollider", Encode(s._trainAlertExitCollider)},
                {"AISignalCollider", Encode(s.AISignalCollider)},
                {"multiplayerSignalTime", s.multiplayerSignalTime}};
}

json Fields(const TrainSignalController& s) {
    return json{{"mg_signalIndicator", Encode(s.mg_signalIndicator)},
                {"mCurrentSignal", Encode(s.mCurrentSignal)},
                {"mf_Timer", s.mf_Timer},
                {"mf_TargetTime", s.mf_TargetTime},
                {"mb_IsEnableUpdate", s.mb_IsEnableUpdate},
                {"SignalEffect", Encode(s.SignalEffect)},
                {"f_AngelRed", s.f_AngelRed},
                {"f_AngleGreen", s.f_AngleGreen},
                {"f_AngleYellow", s.f_AngleYellow},
                {"_trainAlertExitCollider", Encode(s._trainAlertExitCollider)}};
}

json Fields(const AITrainSignalHandler& s) {
    // The cast picks the component overload, so the linked handler reads as a short scene
    // reference and its own fields are not expanded.
    return json{{"_trainSignalHandler", Encode(static_cast<const tl::Component*>(s._trainSignalHandler.get()))}};
}

// Every live component of a kind, by its object's name (the first of a name wins).
template <class T>
void ByName(const std::string& path) {
    Inspector::Register(path, [] {
        json out = json::object();
        for (const T* s : tl::FindObjectsOfType<T>(true)) {
            const std::string& name = s->gameObject()->name;
            // Names serve as keys, so of two signals both called "Signal" just the first one found
            // is reported; signals need distinct names to be read separately.
            if (!out.contains(name)) out[name] = Fields(*s);
        }
        return out;
    });
}

// Colours take a separate branch because they are encoded as an array and registered with a reader
// alone. Other types are bound by address, which makes them writable. if constexpr compiles just
// the branch that fits T.
template <class T>
void TimerField(const char* name, T GameTimerHandler::*member) {
    const std::string path = std::string("GameTimerHandler.") + name;
    if constexpr (std::is_same_v<T, tl::Color>) {
        Inspector::Register(path, [path, member] {
            const GameTimerHandler* t = GameTimerHandler::Instance();
            if (!t) throw Inspector::NoValue("no live instance for " + path);
            return Encode(t->*member);
        });
    } else {
        Inspector::BindVia<T>(path, [member]() -> T* {
            GameTimerHandler* t = GameTimerHandler::Instance();
            // Returns the address inside the current timer, or null when there is none; it is
            // asked for anew at each access and not stored.
            return t ? &(t->*member) : nullptr;
        });
    }
}

}  // namespace

void RegisterStationInspectorPaths() {
    TimerField("mf_LevelCompleteTimer", &GameTimerHandler::mf_LevelCompleteTimer);
    TimerField("isTimmerUpdate", &GameTimerHandler::isTimmerUpdate);
    TimerField("isColorChange", &GameTimerHandler::isColorChange);
    TimerField("colorVal", &GameTimerHandler::colorVal);
    TimerField("_fColorChnageTime", &GameTimerHandler::_fColorChnageTime);
    TimerField("_fColorChnageTimeCu", &GameTimerHandler::_fColorChnageTimeCu);
    TimerField("BaseColor", &GameTimerHandler::BaseColor);
    TimerField("AlertColor", &GameTimerHandler::AlertColor);
    TimerField("min", &GameTimerHandler::min);
    TimerField("sec", &GameTimerHandler::sec);
    Inspector::Register("GameTimerHandler.text", [] {
        const GameTimerHandler* t = GameTimerHandler::Instance();
        if (!t) throw Inspector::NoValue("no live instance for GameTimerHandler.text");
        const auto* label = t->GetComponent<tl::Text>();
        // A timer without a text component reads as null, whereas a missing timer raises NoValue
        // above.
        return label ? json(label->text) : json(nullptr);
    });
    ByName<TrainSignalHandler>("TrainSignalHandler.signals");
    ByName<TrainSignalController>("TrainSignalController.signals");
    ByName<AITrainSignalHandler>("AITrainSignalHandler.zones");
}
