#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/EnumNames.h"

namespace tl {

// Readable (and optionally writable) paths such as "GlobalVariables.mGameState", for the
// automation driver and tests. Owners register their statics and the fields of their
// singletons by their own names; a getter that finds no live instance throws NoValue.
class Inspector {
public:
    using Getter = std::function<nlohmann::json()>;
    // Returns an empty string on success, otherwise why the value was refused.
    using Setter = std::function<std::string(const nlohmann::json&)>;

    struct NoValue : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static void Register(const std::string& path, Getter get, Setter set = nullptr);
    static void Unregister(const std::string& path);
    static bool Has(const std::string& path);

    // Either the value or an error message.
    struct Result {
        bool ok = false;
        nlohmann::json value;
        std::string error;
    };
    static Result Get(const std::string& path);
    static Result Set(const std::string& path, const nlohmann::json& value);
    static std::vector<std::string> Paths(const std::string& prefix = "");

    // Registers a variable by address: readable and writable.
    template <class T>
    static void Bind(const std::string& path, T* variable) {
        Register(path, [variable] { return ToJson(*variable); },
                 [variable](const nlohmann::json& v) { return FromJson(v, *variable); });
    }
    // Registers a field reached through an accessor that may find nothing (a singleton's
    // instance): `reach` returns a pointer or nullptr.
    template <class T>
    static void BindVia(const std::string& path, std::function<T*()> reach) {
        Register(
            path,
            [reach, path] {
                T* p = reach();
                if (!p) throw NoValue("no live instance for " + path);
                return ToJson(*p);
            },
            [reach, path](const nlohmann::json& v) -> std::string {
                T* p = reach();
                if (!p) return "no live instance for " + path;
                return FromJson(v, *p);
            });
    }

    template <class T>
    static nlohmann::json ToJson(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            return EnumToString(value);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            return nlohmann::json::array({value.x, value.y, value.z});
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            return nlohmann::json::array({value.x, value.y});
        } else if constexpr (std::is_pointer_v<T>) {
            return value == nullptr ? nlohmann::json(nullptr) : nlohmann::json(true);
        } else {
            return nlohmann::json(value);
        }
    }

    template <class T>
    static std::string FromJson(const nlohmann::json& v, T& out) {
        if constexpr (std::is_enum_v<T>) {
            if (v.is_string()) {
                auto e = EnumFromString<T>(v.get<std::string>());
                if (!e) return "unknown name " + v.get<std::string>();
                out = *e;
                return {};
            }
            if (v.is_number_integer()) {
                out = static_cast<T>(v.get<long long>());
                return {};
            }
            return "expected a name or a number";
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return "expected true or false";
            out = v.get<bool>();
            return {};
        } else if constexpr (std::is_integral_v<T>) {
            // Whole numbers only, and only those the field can hold: a test set-up typo
            // must not quietly become another value.
            if (v.is_number_integer()) {
                const long long n = v.get<long long>();
                if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
                    (n > 0 && static_cast<unsigned long long>(n) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                    return "number out of range";
                out = static_cast<T>(n);
                return {};
            }
            if (v.is_number_float()) {
                const double d = v.get<double>();
                if (d != std::floor(d)) return "expected a whole number";
                if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                    d > static_cast<double>(std::numeric_limits<T>::max()))
                    return "number out of range";
                out = static_cast<T>(d);
                return {};
            }
            return "expected a number";
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!v.is_number()) return "expected a number";
            out = v.get<T>();
            return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return "expected a string";
            out = v.get<std::string>();
            return {};
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            if (!v.is_array() || v.size() != 3) return "expected [x, y, z]";
            out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            return {};
        } else {
            return "this path is read-only";
        }
    }
};

}  // namespace tl
