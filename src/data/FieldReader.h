#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/FileProblem.h"
#include "data/JsonText.h"
#include "platform/scene/EnumNames.h"

namespace tl {

// Reads the plain values of a data file's document, noting a problem (field and reason) for
// anything of the wrong type. A file format's own reader derives from RecordReader and adds an
// overload of Read for each of its records.
class ValueReader {
public:
    using json = nlohmann::json;

    explicit ValueReader(FileProblems& problems) : problems_(problems) {}

    void Problem(const std::string& path, std::string reason) { problems_.push_back({ShownField(path), std::move(reason)}); }
    void Expected(const std::string& path, const char* what, const json& v);

    // Numbers beyond ±1e7 are refused: nothing in a data file is that large, and floats lose
    // their metres long before.
    bool Read(const json& v, const std::string& path, float& out);
    bool Read(const json& v, const std::string& path, int& out);
    bool Read(const json& v, const std::string& path, bool& out);
    bool Read(const json& v, const std::string& path, std::string& out);

    // A name out of a fixed list, kept as the string.
    bool ReadKind(const json& v, const std::string& path, const std::vector<std::string>& names, std::string& out);
    // A name out of a fixed list, as the value it stands for.
    template <class E>
    bool ReadEnum(const json& v, const std::string& path, const std::vector<std::pair<E, std::string>>& names, E& out) {
        std::string s;
        if (!Read(v, path, s)) return false;
        std::vector<std::string> allowed;
        for (const auto& [value, name] : names) {
            allowed.push_back(name);
            if (name == s) {
                out = value;
                return true;
            }
        }
        Unknown(path, s, allowed);
        return false;
    }
    // Every named value of an enumeration, in the order its names are declared.
    template <class E>
    static std::vector<std::pair<E, std::string>> AllNames() {
        std::vector<std::pair<E, std::string>> out;
        for (const auto& [value, name] : EnumNames<E>::values) out.emplace_back(value, name);
        return out;
    }

    // "a, b or c", for messages.
    static std::string Describe(const std::vector<std::string>& names);
    static bool Contains(const std::vector<std::string>& names, std::string_view name);

private:
    void Unknown(const std::string& path, const std::string& name, const std::vector<std::string>& allowed);

    FileProblems& problems_;
};

// The reader of one file format: `Self` derives from it and adds `Read` for its records; lists
// of anything `Self` reads come with it.
template <class Self>
class RecordReader : public ValueReader {
public:
    using ValueReader::ValueReader;
    using ValueReader::Read;

    template <class T>
    bool Read(const json& v, const std::string& path, std::vector<T>& out) {
        if (!v.is_array()) {
            Expected(path, "a list", v);
            return false;
        }
        out.clear();
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            T item{};
            if (static_cast<Self&>(*this).Read(v[i], IndexField(path, i), item)) out.push_back(std::move(item));
            else ok = false;
        }
        return ok;
    }
};

// The fields of one JSON object: each is asked for once; whatever is left unasked is an
// unknown field, which usually means a misspelt one.
template <class Reader>
class Fields {
public:
    using json = nlohmann::json;

    Fields(Reader& r, const json& v, std::string path) : r_(r), v_(v), path_(std::move(path)) {
        if (!v.is_object()) {
            r_.Expected(path_, "an object", v);
            valid_ = false;
        }
    }
    bool valid() const { return valid_; }
    const std::string& path() const { return path_; }
    std::string Path(std::string_view key) const { return JoinField(path_, key); }

    const json* Find(std::string_view key) {
        if (!valid_) return nullptr;
        asked_.insert(std::string(key));
        auto it = v_.find(key);
        return it == v_.end() ? nullptr : &*it;
    }
    bool Has(std::string_view key) const { return valid_ && v_.contains(key); }

    template <class T>
    bool Required(std::string_view key, T& out) {
        const json* f = Find(key);
        if (!valid_) return false;
        if (!f) {
            r_.Problem(Path(key), "missing");
            return (ok_ = false);
        }
        if (!r_.Read(*f, Path(key), out)) ok_ = false;
        return ok_;
    }
    template <class T>
    bool Optional(std::string_view key, T& out) {
        const json* f = Find(key);
        if (!f) return true;
        if (!r_.Read(*f, Path(key), out)) return (ok_ = false);
        return true;
    }
    template <class T>
    bool Optional(std::string_view key, std::optional<T>& out) {
        const json* f = Find(key);
        if (!f) return true;
        T value{};
        if (!r_.Read(*f, Path(key), value)) return (ok_ = false);
        out = std::move(value);
        return true;
    }
    bool RequiredKind(std::string_view key, const std::vector<std::string>& names, std::string& out) {
        const json* f = Find(key);
        if (!valid_) return false;
        if (!f) {
            r_.Problem(Path(key), "missing");
            return (ok_ = false);
        }
        if (!r_.ReadKind(*f, Path(key), names, out)) ok_ = false;
        return ok_;
    }
    bool OptionalKind(std::string_view key, const std::vector<std::string>& names, std::string& out) {
        const json* f = Find(key);
        if (!f) return true;
        if (!r_.ReadKind(*f, Path(key), names, out)) return (ok_ = false);
        return true;
    }

    // Reports the fields nobody asked for; true when the object was read without a problem.
    bool Done() {
        if (!valid_) return false;
        for (auto it = v_.begin(); it != v_.end(); ++it) {
            if (!asked_.count(it.key())) {
                r_.Problem(Path(it.key()), "unknown field");
                ok_ = false;
            }
        }
        return ok_;
    }

private:
    Reader& r_;
    const json& v_;
    std::string path_;
    std::set<std::string, std::less<>> asked_;
    bool valid_ = true;
    bool ok_ = true;
};

}  // namespace tl
