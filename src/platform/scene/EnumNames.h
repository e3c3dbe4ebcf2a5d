#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tl {

// Names of an enumeration's values, for log lines and the automation driver.
// Specialise EnumNames<E> with a static `values` array of {value, "Name"} pairs
// (use TL_ENUM_NAMES below). Enumerations without names print as numbers.
template <class E>
struct EnumNames {
    static constexpr bool known = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumNames<E>::known;

template <class E>
    requires std::is_enum_v<E>
std::string EnumToString(E e) {
    if constexpr (NamedEnum<E>) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (value == e) return std::string(name);
        }
    }
    return std::to_string(static_cast<std::int64_t>(e));
}

template <class E>
    requires std::is_enum_v<E>
std::optional<E> EnumFromString(std::string_view text) {
    if constexpr (NamedEnum<E>) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (name == text) return value;
        }
    }
    return std::nullopt;
}

}  // namespace tl

// Usage (at global namespace):
//   TL_ENUM_NAMES(eGAME_STATE, {eGAME_STATE::InitialDelay, "InitialDelay"}, ...)
#define TL_ENUM_NAMES(E, ...)                                                        \
    template <>                                                                      \
    struct tl::EnumNames<E> {                                                        \
        static constexpr bool known = true;                                          \
        static constexpr std::pair<E, const char*> values[] = {__VA_ARGS__};         \
    };
