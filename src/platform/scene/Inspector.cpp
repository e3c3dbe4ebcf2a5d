/*
 * Keeps one process-wide sorted map from path to getter and setter, and turns reads and writes
 * into Results. Exceptions derived from std::exception, such as NoValue, become error text instead
 * of reaching the caller. The map has no lock, so calls must not overlap across threads.
 */
#include "platform/scene/Inspector.h"

#include <mutex>

namespace tl {
namespace {

struct Entry {
    Inspector::Getter get;
    Inspector::Setter set;
};

std::map<std::string, Entry>& Entries() {
    // Built on first use, so a static initialiser elsewhere can register paths at any time.
    static std::map<std::string, Entry> entries;
    return entries;
}

}  // namespace

void Inspector::Register(const std::string& path, Getter get, Setter set) {
    Entries()[path] = Entry{std::move(get), std::move(set)};
}

void Inspector::Unregister(const std::string& path) { Entries().erase(path); }

bool Inspector::Has(const std::string& path) { return Entries().count(path) != 0; }

Inspector::Result Inspector::Get(const std::string& path) {
    auto it = Entries().find(path);
    if (it == Entries().end()) return {false, nullptr, "unknown path " + path};
    try {
        return {true, it->second.get(), {}};
    } catch (const std::exception& e) {
        return {false, nullptr, e.what()};
    }
}

Inspector::Result Inspector::Set(const std::string& path, const nlohmann::json& value) {
    auto it = Entries().find(path);
    if (it == Entries().end()) return {false, nullptr, "unknown path " + path};
    if (!it->second.set) return {false, nullptr, path + " is read-only"};
    try {
        std::string why = it->second.set(value);
        if (!why.empty()) return {false, nullptr, why};
        // Reads the value back, so the caller sees what was stored after any conversion.
        return {true, it->second.get(), {}};
    } catch (const std::exception& e) {
        return {false, nullptr, e.what()};
    }
}

std::vector<std::string> Inspector::Paths(const std::string& prefix) {
    std::vector<std::string> out;
    // Sorted keys put matches side by side: "A." starts at "A.x" and stops at "B.x". An empty
    // prefix matches every path.
    for (auto it = Entries().lower_bound(prefix); it != Entries().end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

}  // namespace tl
