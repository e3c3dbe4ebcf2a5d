/*
 * Turns JSON values into plain C++ values, checking type and range on the way. A Read that fails
 * notes a problem under the field's path, returns false and leaves the output untouched, so a
 * default set by the caller survives. Nothing is thrown for a wrong type, so a caller can read on
 * and gather several problems in one pass.
 */
#include "data/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {

std::string TypeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        // Takes in the signed, unsigned and floating-point types that the library keeps apart.
        default: return "a number";
    }
}

}  // namespace

void ValueReader::Expected(const std::string& path, const char* what, const json& v) {
    Problem(path, std::string("expected ") + what + ", found " + TypeName(v));
}

bool ValueReader::Read(const json& v, const std::string& path, float& out) {
    if (!v.is_number()) {
        Expected(path, "a number", v);
        return false;
    }
    const double d = v.get<double>();
    // NaN compares false with everything, so the magnitude test alone would let it through.
    // Exactly 1e7 is still accepted.
    if (!std::isfinite(d) || std::abs(d) > 1e7) {
        Problem(path, "number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ValueReader::Read(const json& v, const std::string& path, int& out) {
    // A whole number written with a fraction part is accepted: 3.0 reads as 3, while 2.5 is
    // refused.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d != std::floor(d)) {
            Problem(path, "expected a whole number, found " + v.dump());
            return false;
        }
        // Must come before the cast, since converting a double outside int's range is undefined.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
            Problem(path, "number out of range");
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    if (!v.is_number_integer()) {
        Expected(path, "a whole number", v);
        return false;
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 fetched as long long would
    // turn into -1 and pass.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())
                               : (v.get<long long>() < std::numeric_limits<int>::min() ||
                                  v.get<long long>() > std::numeric_limits<int>::max())) {
        Problem(path, "number out of range");
        return false;
    }
    out = static_cast<int>(v.get<long long>());
    return true;
}

bool ValueReader::Read(const json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) {
        Expected(path, "true or false", v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ValueReader::Read(const json& v, const std::string& path, std::string& out) {
    if (!v.is_string()) {
        Expected(path, "a string", v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ValueReader::ReadKind(const json& v, const std::string& path, const std::vector<std::string>& names, std::string& out) {
    std::string s;
    if (!Read(v, path, s)) return false;
    if (!Contains(names, s)) {
        Unknown(path, s, names);
        return false;
    }
    out = s;
    return true;
}

// ReadEnum gets here only after its loop has gathered every name, so the message lists the full
// choice.
void ValueReader::Unknown(const std::string& path, const std::string& name, const std::vector<std::string>& allowed) {
    Problem(path, "unknown kind \"" + name + "\" (expected " + Describe(allowed) + ")");
}

bool ValueReader::Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string ValueReader::Describe(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the last name is joined with "or": two names give "a or b", and a single one stands
        // alone.
        if (i > 0) out += (i + 1 == names.size()) ? " or " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace tl
