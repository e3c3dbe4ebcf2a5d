/*
 * Publishes the level records under text paths, so that tools can read them as JSON and change
 * some of them by name. Registration stores only closures: the live LevelData, LevelManager or
 * LevelEnabler is looked up again at each access, so paths can be registered before a level exists
 * and stay usable when its instance is replaced. Scene references are flattened to small JSON
 * objects by the helpers at the top. When the instance is absent, a plain reader throws NoValue,
 * the list writer returns an error text, and a bound path gets a null pointer.
 */
#include "level/LevelInspectorPaths.h"

#include <functional>
#include <string>

#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "level/LevelManager.h"
#include "widgets/ButtonAnims.h"
#include "world/TrackChangeHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Inspector.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// A missing object reads as JSON null instead of failing, so one empty reference does not spoil
// the record around it.
json ObjectJson(const tl::GameObject* g) {
    if (!g) return nullptr;
    return json{{"name", g->name}, {"active", g->activeInHierarchy()}};
}
json ObjectJson(const tl::Ref<tl::GameObject>& g) { return ObjectJson(g.get()); }
// Here "enabled" is the collider's own switch; whether its object is active is not reported.
json ColliderJson(const tl::Ref<tl::Collider>& c) {
    if (!c) return nullptr;
    return json{{"name", c->gameObject()->name}, {"enabled", c->enabled()}};
}
// A component is described by the object it sits on, so its JSON has the same shape as that of a
// plain object reference.
template <class T>
json ComponentJson(const tl::Ref<T>& c) {
    return c ? ObjectJson(c->gameObject()) : json(nullptr);
}

// The keys match those in kInfoFields, so a record that was read can be written back. A new field
// has to be added in both places.
json LevelInfoJson(const LevelInfo& i) {
    return json{{"_LevelNo", i._LevelNo},
                {"_LevelSec", i._LevelSec},
                {"_LevelStop", i._LevelStop},
                {"_LevelMinRewards", i._LevelMinRewards},
                {"_LevelMaxRewards", i._LevelMaxRewards}};
}

// The five fields of a LevelInfo, each by name.
const std::pair<const char*, int LevelInfo::*> kInfoFields[] = {
    {"_LevelNo", &LevelInfo::_LevelNo},
    {"_LevelSec", &LevelInfo::_LevelSec},
    {"_LevelStop", &LevelInfo::_LevelStop},
    {"_LevelMinRewards", &LevelInfo::_LevelMinRewards},
    {"_LevelMaxRewards", &LevelInfo::_LevelMaxRewards},
};

// Returns an empty string on success, otherwise the reason, prefixed with the field's name if a
// field was refused. Keys that are absent leave their field alone, and unknown keys are ignored.
std::string LevelInfoFromJson(const json& v, LevelInfo& out) {
    if (!v.is_object()) return "expected an object";
    // Works on a copy so that a refusal changes nothing: if _LevelNo converts and _LevelSec is
    // then refused, out still has its old _LevelNo.
    LevelInfo info = out;
    for (const auto& [name, member] : kInfoFields) {
        if (!v.contains(name)) continue;
        if (std::string why = Inspector::FromJson(v[name], info.*member); !why.empty()) return std::string(name) + ": " + why;
    }
    out = info;
    return {};
}

// These three are called inside the closures, never at registration, and callers check for null
// each time because a level may not be loaded.
LevelData* Data() { return LevelData::Instance(); }
LevelManager* Manager() { return LevelManager::Instance(); }
LevelEnabler* Enabler() { return LevelEnabler::mee.get(); }

// Being noreturn, it lets a reader use its pointer straight after the null check without an else
// branch.
[[noreturn]] void NoInstance(const std::string& path) { throw Inspector::NoValue("no live instance for " + path); }

void RegisterLevelData() {
    for (const auto& [name, member] :
         {std::pair{"mi_CoinReward1", &LevelData::mi_CoinReward1}, std::pair{"mi_CoinReward2", &LevelData::mi_CoinReward2},
          std::pair{"mi_CoinReward3", &LevelData::mi_CoinReward3}, std::pair{"mi_XPRequired1", &LevelData::mi_XPRequired1},
          std::pair{"mi_XPRequired2", &LevelData::mi_XPRequired2}, std::pair{"mi_XPRequired3", &LevelData::mi_XPRequired3}}) {
        // The member pointer is copied into the closure, which runs long after the loop variable
        // is gone. For "mi_XPRequired2" the path is "LevelData.mi_XPRequired2", and a null result
        // stands for no live instance.
        Inspector::BindVia<int>(std::string("LevelData.") + name, [field = member] {
            LevelData* d = Data();
            return d ? &(d->*field) : nullptr;
        });
    }
    const std::string list = "LevelData._levelInfo";
    Inspector::Register(
        list,
        [list] {
            LevelData* d = Data();
            if (!d) NoInstance(list);
            json out = json::array();
            for (const LevelInfo& i : d->_levelInfo) out.push_back(LevelInfoJson(i));
            return out;
        },
        [list](const json& v) -> std::string {
            // Replaces the whole list instead of merging: writing two entries over five leaves
            // two, and an empty array empties it.
            LevelData* d = Data();
            if (!d) return "no live instance for " + list;
            if (!v.is_array()) return "expected a list";
            // The entries start fresh, so a key left out does not take its value from the old
            // list. The live list is swapped only after every entry has converted; one bad entry
            // keeps the old list whole.
            std::vector<LevelInfo> infos(v.size());
            for (std::size_t k = 0; k < v.size(); ++k)
                if (std::string why = LevelInfoFromJson(v[k], infos[k]); !why.empty()) return why;
            d->_levelInfo = std::move(infos);
            return {};
        });
    // The first entry's fields one by one: the only entry the game reads.
    for (const auto& [name, member] : kInfoFields) {
        // The entry's address is fetched at each access, since writing the list replaces its
        // storage and a kept pointer would dangle.
        Inspector::BindVia<int>(list + "[0]." + name, [field = member] {
            LevelData* d = Data();
            LevelInfo* i = d ? d->FirstLevelInfo() : nullptr;
            return i ? &(i->*field) : nullptr;
        });
    }
}

void RegisterLevelManager() {
    // Adds a path with a reader and no writer, so the manager's lists can be looked at but not
    // changed from here. The path is copied into the closure because NoInstance needs it later for
    // its message.
    auto reg = [](const std::string& field, std::function<json(const LevelManager&)> read) {
        const std::string path = "LevelManager." + field;
        Inspector::Register(path, [path, read] {
            LevelManager* m = Manager();
            if (!m) NoInstance(path);
            return read(*m);
        });
    };
    reg("_stationCharacterInfo", [](const LevelManager& m) {
        json out = json::array();
        for (const StationCharacterInfo& s : m._stationCharacterInfo) {
            json waiting = json::array();
            // The waiting characters are listed as bare objects, without the "_Character" key that
            // the two passenger lists further down use.
            for (const CharacterInfo& c : s._characterInStation) waiting.push_back(ObjectJson(c._Character));
            out.push_back(json{{"_characterInStation", waiting},
                               {"_StationTrigger", ColliderJson(s._StationTrigger)},
                               {"_StationStopPoint", ObjectJson(s._StationStopPoint)},
                               {"_StationRoadBlocker", ObjectJson(s._StationRoadBlocker)}});
        }
        return out;
    });
    reg("_scrTrackChange", [](const LevelManager& m) {
        json out = json::array();
        for (const TrackInfo& t : m._scrTrackChange) {
            // A switch without a changer keeps its place with a null, so positions in the output
            // still match the indexes of _scrTrackChange.
            json changer = nullptr;
            if (const TrackChangeHandler* j = t.trackChanger.get())
                changer = json{{"name", j->gameObject()->name}, {"thrown", j->thrown()}, {"bladePosition", j->bladePosition}};
            out.push_back(json{{"trackChanger", changer}, {"startCollider", ObjectJson(t.startCollider)}});
        }
        return out;
    });
    reg("_characterInStation", [](const LevelManager& m) {
        json out = json::array();
        for (const StationCharacter& c : m._characterInStation)
            out.push_back(json{{"_Character", ObjectJson(c._Character)}, {"isStationObjectOnLeftSide", c.isStationObjectOnLeftSide}});
        return out;
    });
    reg("_Characters", [](const LevelManager& m) {
        json out = json::array();
        for (const LeaveCharacters& c : m._Characters)
            out.push_back(json{{"_Character", ObjectJson(c._Character)},
                               {"isLeftSide", c.isLeftSide},
                               {"_EndPoint", ObjectJson(c._EndPoint)}});
        return out;
    });
}

void RegisterLevelEnabler() {
    // The three statics are bound by address and need no live instance. TrainDirection and
    // ReverseDone are references, so the address taken is that of the TravelDirection variable
    // itself, the one the train reads.
    Inspector::Bind("LevelEnabler.TrainDirection", &LevelEnabler::TrainDirection);
    Inspector::Bind("LevelEnabler.ReverseDone", &LevelEnabler::ReverseDone);
    Inspector::Bind("LevelEnabler.SharedDone", &LevelEnabler::SharedDone);
    // Absence is a valid answer for this path, so it reads null where the field paths below throw
    // NoValue.
    Inspector::Register("LevelEnabler.mee", [] { return ObjectJson(Enabler() ? Enabler()->gameObject() : nullptr); });
    // The same read-only helper as for the manager, here going through mee.
    auto reg = [](const std::string& field, std::function<json(const LevelEnabler&)> read) {
        const std::string path = "LevelEnabler." + field;
        Inspector::Register(path, [path, read] {
            LevelEnabler* e = Enabler();
            if (!e) NoInstance(path);
            return read(*e);
        });
    };
    reg("_GamePlayUI", [](const LevelEnabler& e) { return ObjectJson(e._GamePlayUI); });
    reg("_LevelComplete", [](const LevelEnabler& e) { return ComponentJson(e._LevelComplete); });
    reg("_LevelFailed", [](const LevelEnabler& e) { return ComponentJson(e._LevelFailed); });
    reg("_Pause", [](const LevelEnabler& e) { return ComponentJson(e._Pause); });
    reg("_ExitPopUp", [](const LevelEnabler& e) { return ComponentJson(e._ExitPopUp); });
    reg("_RatePopUp", [](const LevelEnabler& e) { return ComponentJson(e._RatePopUp); });
    reg("_SharePopUp", [](const LevelEnabler& e) { return ComponentJson(e._SharePopUp); });
    reg("Ui_manager", [](const LevelEnabler& e) { return ObjectJson(e.Ui_manager); });
    reg("Click_manager", [](const LevelEnabler& e) { return ObjectJson(e.Click_manager); });
    reg("Sound_manager", [](const LevelEnabler& e) { return ObjectJson(e.Sound_manager); });
    reg("Camera_manager", [](const LevelEnabler& e) { return ObjectJson(e.Camera_manager); });
    // Unlike the scene references above, the name is bound to the string itself, found through the
    // current instance at each access.
    Inspector::BindVia<std::string>("LevelEnabler.LevelName", [] {
        LevelEnabler* e = Enabler();
        return e ? &e->LevelName : nullptr;
    });
}

}  // namespace

// The three calls do not depend on one another, so their order is free, and no level has to be
// loaded yet.
void RegisterLevelInspectorPaths() {
    RegisterLevelData();
    RegisterLevelManager();
    RegisterLevelEnabler();
}
