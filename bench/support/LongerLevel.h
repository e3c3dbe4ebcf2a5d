#pragma once

// A career level made longer by laying its line again and again: every copy of the line comes
// with its own copy of the stations, signs, zones, crossings, signals, computer trains and
// scenery, so the longer level is as busy per kilometre as the original. The first station
// stays the only start; the tutorial's zones stay in the first copy.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

inline double LineLength(const nlohmann::json& line) {
    double metres = 0.0;
    for (const auto& piece : line) {
        if (piece["kind"] == "straight") {
            metres += piece["length"].get<double>();
        } else {
            metres += piece["radius"].get<double>() * std::abs(piece["turn"].get<double>()) * 3.14159265358979 / 180.0;
        }
    }
    return metres;
}

// Moves every distance along the line in `node` by `by` metres, and gives every id a suffix.
inline void Shift(nlohmann::json& node, double by, const std::string& suffix) {
    static const std::set<std::string> kDistances = {
        "at",          "from",        "to",         "startAt",   "gateCloseAt", "vehiclesStartAt", "pedestriansStartAt",
        "alertAt",     "breachAt",    "stopMarker", "roadBlocker", "sideZoneAt", "offerAt",         "withdrawAt",
        "rejoinAt"};
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (kDistances.count(it.key()) && it.value().is_number()) {
                it.value() = it.value().get<double>() + by;
            } else if ((it.key() == "id" || it.key() == "train") && it.value().is_string()) {
                it.value() = it.value().get<std::string>() + suffix;
            } else {
                Shift(it.value(), by, suffix);
            }
        }
    } else if (node.is_array()) {
        for (auto& item : node) Shift(item, by, suffix);
    }
}

inline nlohmann::json LongerLevel(const nlohmann::json& level, int copies) {
    nlohmann::json out = level;
    const double length = LineLength(level["line"]);
    static const char* kListed[] = {"stations", "leaving",  "junctions", "speedLimits", "hornZones", "crossings",
                                    "signals",  "aiTrains", "cameras",   "tunnels",     "weather"};
    for (int k = 1; k < copies; ++k) {
        const double by = length * k;
        const std::string suffix = "_" + std::to_string(k + 1);
        for (const auto& piece : level["line"]) out["line"].push_back(piece);
        for (const char* field : kListed) {
            if (!level.contains(field) || field == std::string("leaving")) continue;
            nlohmann::json copy = level[field];
            Shift(copy, by, suffix);
            // The first station is the start; later copies begin with the line, not a platform.
            if (field == std::string("stations")) copy.erase(copy.begin());
            for (auto& item : copy) out[field].push_back(item);
        }
        for (auto it = level["scenery"].begin(); it != level["scenery"].end(); ++it) {
            if (!it.value().is_array()) continue;  // rows, items: the theme and track stay
            nlohmann::json copy = it.value();
            Shift(copy, by, suffix);
            for (auto& item : copy) out["scenery"][it.key()].push_back(item);
        }
    }
    out["level"]["_LevelStop"] = static_cast<int>(out["stations"].size()) - 1;
    out["level"]["_LevelSec"] = level["level"]["_LevelSec"].get<int>() * copies;
    return out;
}

// Writes Level1 made `copies` times as long into `folder` (as Level1.json, to override the
// asset level) and answers the line's length in metres.
inline double WriteLongerLevel1(const std::filesystem::path& assets, const std::filesystem::path& folder, int copies) {
    std::ifstream in(assets / "levels" / "Level1.json");
    const nlohmann::json level = LongerLevel(nlohmann::json::parse(in), copies);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Level1.json") << level.dump(1);
    return LineLength(level["line"]);
}

}  // namespace bench
