/*
 * Converts configuration documents between JSON and structs through one member function, Fields,
 * in which a struct passes its keys and fields to a visitor. ReadServerDocument parses the text,
 * copies the fallback and runs a Reader over the copy; WriteServerDocument runs a Writer to build
 * the JSON. Nested structs are handled by recursion, with a fresh visitor for the inner object.
 * Nested Readers share one fallbacks list, so a field refused deep inside is reported with its
 * full dotted path.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// Reading a configuration document field by field over a fallback copy: every field whose
// value has the right type is taken, every other one keeps the fallback's value and is named
// in `fallbacks` ("version.armv7 (wrong type)", "MenuAds (missing)"). A document that is not
// a JSON object at all is refused whole (`error`), and the fallback stands.
template <class Document>
struct DocumentRead {
    Document document;
    std::vector<std::string> fallbacks;
    std::string error;
};

namespace server_document {

// Holds references to the JSON object and to the list, so both must outlive it.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string prefix, std::vector<std::string>& fallbacks)
        : object_(object), prefix_(std::move(prefix)), fallbacks_(fallbacks) {}

    // A field that may be left out: absent stays absent, with nothing to fall back on; a
    // value of the wrong kind leaves the field as it was.
    template <class T>
    void operator()(const char* key, std::optional<T>& field, bool nonEmpty = false) {
        if (!object_.contains(key)) return;
        // Starting from the current value lets a nested struct keep the fields that its object
        // leaves out.
        T value = field.value_or(T{});
        // A refusal is recognised by the text the plain overload appends last, so this must match
        // what Fallback builds, character for character.
        const std::string refused = prefix_ + key + " (wrong type)";
        (*this)(key, value, nonEmpty);
        if (!fallbacks_.empty() && fallbacks_.back() == refused) return;
        field = std::move(value);
    }

    template <class T>
    void operator()(const char* key, T& field, bool nonEmpty = false) {
        const auto it = object_.find(key);
        if (it == object_.end()) return Fallback(key, "missing");
        // A type whose Fields accepts this Reader is treated as a nested object: key "version"
        // gives the prefix "version.", and its field "armv7" is reported as "version.armv7".
        if constexpr (requires { field.Fields(*this); }) {
            if (!it->is_object()) return Fallback(key, "wrong type");
            Reader inner(*it, prefix_ + key + ".", fallbacks_);
            field.Fields(inner);
        } else {
            // Converted into a temporary, so a refusal halfway through a list leaves the fallback
            // in field untouched.
            T value;
            if (!Take(*it, value)) return Fallback(key, "wrong type");
            if constexpr (requires { value.empty(); }) {
                if (nonEmpty && value.empty()) return Fallback(key, "empty");
            }
            field = std::move(value);
        }
    }

private:
    static bool Take(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static bool Take(const nlohmann::json& j, int& out) {
        // 3.0 is refused here, and 2147483648, one above the int range, is refused below; both are
        // reported as a wrong type.
        if (!j.is_number_integer()) return false;
        const auto n = j.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return false;
        out = static_cast<int>(n);
        return true;
    }
    static bool Take(const nlohmann::json& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    }
    static bool Take(const nlohmann::json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    template <class E>
    static bool Take(const nlohmann::json& j, std::vector<E>& out) {
        if (!j.is_array()) return false;
        out.clear();
        for (const auto& item : j) {
            E e{};
            // One bad item refuses the whole list: ["a", 1] read as strings keeps the fallback
            // list.
            if (!Take(item, e)) return false;
            out.push_back(std::move(e));
        }
        return true;
    }
    void Fallback(const char* key, const char* why) { fallbacks_.push_back(prefix_ + key + " (" + why + ")"); }

    const nlohmann::json& object_;
    std::string prefix_;
    std::vector<std::string>& fallbacks_;
};

class Writer {
public:
    explicit Writer(nlohmann::json& object) : object_(object) {}
    template <class T>
    void operator()(const char* key, std::optional<T>& field, bool nonEmpty = false) {
        // An absent optional writes no key, which the Reader accepts without reporting it as
        // missing.
        if (field) (*this)(key, *field, nonEmpty);
    }
    template <class T>
    void operator()(const char* key, T& field, bool = false) {
        if constexpr (requires { field.Fields(*this); }) {
            nlohmann::json inner = nlohmann::json::object();
            Writer w(inner);
            field.Fields(w);
            object_[key] = std::move(inner);
        } else {
            object_[key] = field;
        }
    }

private:
    nlohmann::json& object_;
};

}  // namespace server_document

template <class Document>
DocumentRead<Document> ReadServerDocument(const std::string& text, const Document& fallback) {
    DocumentRead<Document> read{fallback, {}, {}};
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        read.error = "not JSON";
        return read;
    }
    if (!parsed.is_object()) {
        read.error = "not a JSON object";
        return read;
    }
    server_document::Reader reader(parsed, "", read.fallbacks);
    read.document.Fields(reader);
    return read;
}

// Takes a copy, so Fields can be called on a non-const object even when the caller's document is
// const.
template <class Document>
nlohmann::json WriteServerDocument(Document document) {
    nlohmann::json out = nlohmann::json::object();
    server_document::Writer writer(out);
    document.Fields(writer);
    return out;
}
