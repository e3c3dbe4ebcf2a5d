/*
 * Publishes the state of trains, gates and waiting vehicles as JSON under named inspector paths.
 * Each path shares one template, which finds the live components and lets overload resolution
 * choose the Describe that suits the type. A new kind of traffic therefore needs its own Describe
 * and a registration line.
 */
#include "world/TrafficInspectorPaths.h"

#include <functional>
#include <string>

#include "platform/scene/EnumNames.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Transform.h"
#include "world/AIWayPointMovement.h"
#include "world/GateWaitingVehicle.h"
#include "world/OnTriggerFunctionalities.h"

namespace {

using nlohmann::json;

json Position(const tl::Component& c) {
    const glm::vec3 p = c.transform()->position();
    return json::array({p.x, p.y, p.z});
}

json Describe(const AIWayPointMovement& t) {
    return json{{"position", Position(t)},
                {"waypointID", t.waypointID},
                {"mb_IsStart", t.mb_IsStart},
                {"mf_Speed", t.mf_Speed},
                {"atLastWaypoint", t.atLastWaypoint()}};
}

json Describe(const OnTriggerFunctionalities& g) {
    int lit = 0;
    // A lamp counts only if its whole parent chain is active too; empty references count as unlit.
    for (const auto& lamp : g.lamps) lit += lamp && lamp->activeInHierarchy() ? 1 : 0;
    return json{{"mTriggerState", tl::EnumToString(g.mTriggerState)},
                {"armAngle", g.armAngle()},
                {"closedShare", g.closedShare()},
                {"warning", g.warning()},
                {"lampsLit", lit}};
}

json Describe(const GateWaitingVehicle& v) { return json{{"position", Position(v)}, {"waiting", v.waiting()}}; }

template <class T>
void EveryOne(const std::string& path) {
    // The search runs inside the callback, on each query, so the answer follows objects created or
    // destroyed since registration.
    tl::Inspector::Register(path, [] {
        json out = json::object();
        for (const T* c : tl::FindObjectsOfType<T>(true)) {
            const std::string& name = c->gameObject()->name;
            // Names are the keys, so the first object found under a name wins: two gates both
            // called "Gate" give a single entry.
            if (!out.contains(name)) out[name] = Describe(*c);
        }
        return out;
    });
}

}  // namespace

void RegisterTrafficInspectorPaths() {
    EveryOne<AIWayPointMovement>("AIWayPointMovement.trains");
    EveryOne<OnTriggerFunctionalities>("OnTriggerFunctionalities.gates");
    EveryOne<GateWaitingVehicle>("GateWaitingVehicle.vehicles");
}
