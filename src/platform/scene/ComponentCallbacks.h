#pragma once

#include <concepts>
#include <cstdint>

namespace tl {

class Collider;
class Component;
struct Collision;

// The per-frame callbacks a component class defines. The frame loop visits a component only in
// the passes it has work in, so a scene's many still parts cost nothing per frame; likewise the
// physics tells of trigger and collision contacts only those that listen for any.
enum ComponentCallback : std::uint8_t {
    kCallsUpdate = 1,
    kCallsLateUpdate = 2,
    kCallsFixedUpdate = 4,
    kCallsContacts = 8,  // any of OnTrigger/OnCollision Enter, Stay, Exit
    kCallsAll = 15
};

// `&T::Update` names Component's own (empty) function, of type `void (Component::*)()`, only
// when no class between T and Component defines one. A name that cannot be taken here (private,
// overloaded) counts as defined, which costs a call and nothing else.
template <class T>
constexpr std::uint8_t CallbacksOf() {
    using Empty = void (Component::*)();
    const bool update = !requires { { &T::Update } -> std::same_as<Empty>; };
    const bool lateUpdate = !requires { { &T::LateUpdate } -> std::same_as<Empty>; };
    const bool fixedUpdate = !requires { { &T::FixedUpdate } -> std::same_as<Empty>; };
    using EmptyTrigger = void (Component::*)(Collider*);
    using EmptyCollision = void (Component::*)(const Collision&);
    const bool contacts = !requires { { &T::OnTriggerEnter } -> std::same_as<EmptyTrigger>; } ||
                          !requires { { &T::OnTriggerStay } -> std::same_as<EmptyTrigger>; } ||
                          !requires { { &T::OnTriggerExit } -> std::same_as<EmptyTrigger>; } ||
                          !requires { { &T::OnCollisionEnter } -> std::same_as<EmptyCollision>; } ||
                          !requires { { &T::OnCollisionStay } -> std::same_as<EmptyCollision>; } ||
                          !requires { { &T::OnCollisionExit } -> std::same_as<EmptyCollision>; };
    return static_cast<std::uint8_t>((update ? kCallsUpdate : 0) | (lateUpdate ? kCallsLateUpdate : 0) |
                                     (fixedUpdate ? kCallsFixedUpdate : 0) | (contacts ? kCallsContacts : 0));
}

}  // namespace tl
