/*
 * Connects inspector paths to the fields of the current TrainMovementScript and PointerHandler.
 * The helpers capture a member pointer rather than an object and look the instance up at each
 * access, so a path keeps working when the instance is replaced. Plain values are bound through
 * BindVia, which receives the field's address or null. References are registered with a reader
 * alone, which turns them into names. Values reached through a method, such as a body's position,
 * have lambdas of their own.
 */
#include "train/TrainInspectorPaths.h"

#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Inspector.h"
#include "train/PointerHandler.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// Throws NoValue when there is no instance, so readers can use the result without a null check.
// The path serves only for the message.
template <class Owner>
Owner* Live(const std::string& path) {
    Owner* o = Owner::Instance();
    if (!o) throw Inspector::NoValue("no live instance for " + path);
    return o;
}

// T is deduced from the member pointer, so each binding has the field's own type. The address
// handed out is that of the live field, which means a write takes effect on the running train at
// once.
template <class T>
void Movement(const std::string& field, T TrainMovementScript::*member) {
    Inspector::BindVia<T>("TrainMovementScript." + field, [member]() -> T* {
        TrainMovementScript* t = TrainMovementScript::Instance();
        return t ? &(t->*member) : nullptr;
    });
}

// The same scheme as Movement, with PointerHandler as the owner.
template <class T>
void Pointer(const std::string& field, T PointerHandler::*member) {
    Inspector::BindVia<T>("PointerHandler." + field, [member]() -> T* {
        PointerHandler* p = PointerHandler::Instance();
        return p ? &(p->*member) : nullptr;
    });
}

// References read as the name of what they point at.
template <class T>
json NameOf(const tl::Ref<T>& ref) {
    T* p = ref.get();
    // An unset reference becomes null instead of being dropped, so in NamesOf the positions in the
    // output match those in the list.
    if (!p) return json(nullptr);
    // GameObject has its name as a data member, the other types as a method. The choice must be
    // made at compile time, because the branch for the other kind would not compile.
    if constexpr (std::is_same_v<T, tl::GameObject>) {
        return json(p->name);
    } else {
        return json(p->name());
    }
}

template <class T>
json NamesOf(const std::vector<tl::Ref<T>>& refs) {
    json out = json::array();
    for (const auto& r : refs) out.push_back(NameOf(r));
    return out;
}

// Takes both single references and lists of them, and registers no writer.
template <class Owner, class T>
void ReadOnly(const std::string& owner, const std::string& field, T Owner::*member) {
    const std::string path = owner + "." + field;
    Inspector::Register(path, [path, member] {
        Owner* o = Live<Owner>(path);
        const auto& value = o->*member;
        // NamesOf accepts only a vector of references, so this test is true for lists and false
        // for a single reference, which then goes to NameOf.
        if constexpr (requires { NamesOf(value); }) {
            return NamesOf(value);
        } else {
            return NameOf(value);
        }
    });
}

}  // namespace

void RegisterTrainInspectorPaths() {
    const std::string m = "TrainMovementScript";
    // NameOf calls name() on the handler, which TrainMovementScript.h only forward-declares; this
    // file therefore needs the handler's full header.
    ReadOnly(m, "_scrEngineColliderScript", &TrainMovementScript::_scrEngineColliderScript);
    ReadOnly(m, "_EngineRigidBody", &TrainMovementScript::_EngineRigidBody);
    Movement("m_iSpeedLimiterValue", &TrainMovementScript::m_iSpeedLimiterValue);
    Movement("_iConstantForMoveVelocity", &TrainMovementScript::_iConstantForMoveVelocity);
    Movement("_fMaxSpeedOfTrain", &TrainMovementScript::_fMaxSpeedOfTrain);
    Movement("maxAngularVelocity", &TrainMovementScript::maxAngularVelocity);
    Movement("_fDoorOpenXVal", &TrainMovementScript::_fDoorOpenXVal);
    Movement("_fDoorOpenZVal", &TrainMovementScript::_fDoorOpenZVal);
    Movement("doorOpenTimer", &TrainMovementScript::doorOpenTimer);
    // Writable, but LateUpdate measures it afresh from wheel 0 outside the opening sweep, so a
    // written value does not last while driving.
    Movement("m_fTrainSpeed", &TrainMovementScript::m_fTrainSpeed);
    Movement("_fTrainMoveVelocity", &TrainMovementScript::_fTrainMoveVelocity);
    ReadOnly(m, "_WheelRigidBodys", &TrainMovementScript::_WheelRigidBodys);
    ReadOnly(m, "_TrainLights", &TrainMovementScript::_TrainLights);
    ReadOnly(m, "_LeftSideDoorPoints", &TrainMovementScript::_LeftSideDoorPoints);
    ReadOnly(m, "_RightSideDoorPoints", &TrainMovementScript::_RightSideDoorPoints);
    // A Doors entry is a struct of four references, which neither NameOf nor NamesOf accepts. The
    // result is a list with one object per door opening, each panel given by name or as null.
    Inspector::Register(m + "._CompartmentDoors", [] {
        TrainMovementScript* t = Live<TrainMovementScript>("TrainMovementScript._CompartmentDoors");
        json out = json::array();
        for (const Doors& d : t->_CompartmentDoors) {
            out.push_back(json{{"_DoorLF", NameOf(d._DoorLF)},
                               {"_DoorLB", NameOf(d._DoorLB)},
                               {"_DoorRF", NameOf(d._DoorRF)},
                               {"_DoorRB", NameOf(d._DoorRB)}});
        }
        return out;
    });
    ReadOnly(m, "_rigidBodiesToRemoveConsrtrain", &TrainMovementScript::_rigidBodiesToRemoveConsrtrain);
    Movement("ISKinematic", &TrainMovementScript::ISKinematic);
    Movement("fTrainMaximumTorque", &TrainMovementScript::fTrainMaximumTorque);
    Movement("ISBreak", &TrainMovementScript::ISBreak);
    Movement("dragSpeed", &TrainMovementScript::dragSpeed);
    Movement("currentMaxSpeed", &TrainMovementScript::currentMaxSpeed);

    // The position comes from a method, so there is no field to bind. No writer is passed, which
    // leaves the path read-only.
    Inspector::Register(
        m + "._EngineRigidBody.position",
        [] {
            const std::string path = "TrainMovementScript._EngineRigidBody.position";
            TrainMovementScript* t = Live<TrainMovementScript>(path);
            if (!t->_EngineRigidBody) throw Inspector::NoValue("no engine body for " + path);
            return Inspector::ToJson(t->_EngineRigidBody->position());
        });
    Inspector::Register(
        m + "._WheelRigidBodys[0].velocity",
        [] {
            const std::string path = "TrainMovementScript._WheelRigidBodys[0].velocity";
            TrainMovementScript* t = Live<TrainMovementScript>(path);
            // The empty test must come first, as front() on an empty vector is undefined.
            if (t->_WheelRigidBodys.empty() || !t->_WheelRigidBodys.front())
                throw Inspector::NoValue("no wheel body for " + path);
            return Inspector::ToJson(t->_WheelRigidBodys.front()->velocity());
        },
        [](const json& v) -> std::string {
            // The writer reports failure through the returned text instead of throwing; an empty
            // text means success.
            TrainMovementScript* t = TrainMovementScript::Instance();
            if (!t || t->_WheelRigidBodys.empty() || !t->_WheelRigidBodys.front()) return "no wheel body";
            // Parsing goes into a local first, so a value that cannot be read leaves the wheel's
            // velocity untouched.
            glm::vec3 velocity(0.0f);
            std::string why = Inspector::FromJson(v, velocity);
            if (why.empty()) t->_WheelRigidBodys.front()->SetVelocity(velocity);
            return why;
        });

    const std::string p = "PointerHandler";
    // A written total or start position holds until StartToProcess runs again, and the next update
    // already uses it: cutting totalDistance from 400 to 200 moves a train that has travelled 100
    // from progress 0.25 to 0.5.
    Pointer("totalDistance", &PointerHandler::totalDistance);
    Pointer("totalDistanceOpp", &PointerHandler::totalDistanceOpp);
    ReadOnly(p, "finalPosition", &PointerHandler::finalPosition);
    ReadOnly(p, "finalPositionOpp", &PointerHandler::finalPositionOpp);
    ReadOnly(p, "_pointerPlayer", &PointerHandler::_pointerPlayer);
    ReadOnly(p, "_pointerOpponent", &PointerHandler::_pointerOpponent);
    ReadOnly(p, "_player", &PointerHandler::_player);
    ReadOnly(p, "_opponent", &PointerHandler::_opponent);
    Pointer("startPlayerPosition", &PointerHandler::startPlayerPosition);
    Pointer("startOppPosition", &PointerHandler::startOppPosition);
    Pointer("_pointerInitialPos", &PointerHandler::_pointerInitialPos);
    Pointer("_pointerOppInitPos", &PointerHandler::_pointerOppInitPos);
    Pointer("pointerToTravel", &PointerHandler::pointerToTravel);
    // This and the opponent's position, progress and distance below are results of
    // UpdateToProcess, which overwrites them whenever it moves the marker concerned.
    Pointer("_currentPointerPosition", &PointerHandler::_currentPointerPosition);
    Pointer("_currentOppPointPos", &PointerHandler::_currentOppPointPos);
    Pointer("_diffPointer", &PointerHandler::_diffPointer);
    Pointer("opponentProgress", &PointerHandler::opponentProgress);
    Pointer("oppDistanceTravelled", &PointerHandler::oppDistanceTravelled);
}
