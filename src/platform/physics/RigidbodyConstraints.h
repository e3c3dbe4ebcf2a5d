/*
 * Bit flags for the axes of a body that must stay put, with the operators to combine them, a test
 * for them and their names as text.
 */
#pragma once

#include <cstdint>

namespace tl {

// Axes of a rigid body that the simulation must not move (world axes), as bit flags.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    // The combined masks repeat the single bits and must follow them if those change: position is
    // 2 + 4 + 8 = 14, rotation 16 + 32 + 64 = 112, and all is 126.
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

// A scoped enum has no bitwise operators of its own, hence the casts through its underlying type.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasConstraint(RigidbodyConstraints c, RigidbodyConstraints flags) {
    // Asks for the whole mask: with only FreezePositionX set, testing FreezePosition gives 2
    // against 14 and is false. Testing None is true for any value.
    return (static_cast<std::uint32_t>(c) & static_cast<std::uint32_t>(flags)) == static_cast<std::uint32_t>(flags);
}

}  // namespace tl

#include "platform/scene/EnumNames.h"

// Stands outside the namespace, so the names are written in full.
TL_ENUM_NAMES(tl::RigidbodyConstraints,
              {tl::RigidbodyConstraints::None, "None"},
              {tl::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
              {tl::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
              {tl::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
              {tl::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
              {tl::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
              {tl::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
              {tl::RigidbodyConstraints::FreezePosition, "FreezePosition"},
              {tl::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
              {tl::RigidbodyConstraints::FreezeAll, "FreezeAll"})
