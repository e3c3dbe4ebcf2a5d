#pragma once

#include <concepts>
#include <cstdint>

namespace tl {

class Component;

// The per-frame callbacks a component class defines. The frame loop visits a component only in
// the passes it has work in, so a scene's many still parts cost nothing per frame.
enum ComponentCallback : std::uint8_t { kCallsUpdate = 1, kCallsLateUpdate = 2, kCallsFixedUpdate = 4, kCallsAll = 7 };

// `&T::Update` names Component's own (empty) function, of type `void (Component::*)()`, only
// when no class between T and Component defines one. A name that cannot be taken here (private,
// overloaded) counts as defined, which costs a call and nothing else.
template <class T>
constexpr std::uint8_t CallbacksOf() {
    using Empty = void (Component::*)();
    const bool update = !requires { { &T::Update } -> std::same_as<Empty>; };
    const bool lateUpdate = !requires { { &T::LateUpdate } -> std::same_as<Empty>; };
    const bool fixedUpdate = !requires { { &T::FixedUpdate } -> std::same_as<Empty>; };
    return static_cast<std::uint8_t>((update ? kCallsUpdate : 0) | (lateUpdate ? kCallsLateUpdate : 0) |
                                     (fixedUpdate ? kCallsFixedUpdate : 0));
}

}  // namespace tl
