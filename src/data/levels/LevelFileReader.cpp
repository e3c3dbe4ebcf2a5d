#include "data/levels/LevelFileReader.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <limits>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "data/levels/LevelKinds.h"
#include "data/levels/LevelValidator.h"
#include "platform/scene/EnumNames.h"

namespace tl {

namespace {

using nlohmann::json;

std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
std::string Shown(const std::string& path) { return path.empty() ? "$" : path; }

std::string TypeName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true or false";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

class Reader {
public:
    explicit Reader(LevelProblems& problems) : problems_(problems) {}

    void Problem(const std::string& path, std::string reason) { problems_.push_back({Shown(path), std::move(reason)}); }
    void Expected(const std::string& path, const char* what, const json& v) {
        Problem(path, std::string("expected ") + what + ", found " + TypeName(v));
    }

    // Plain values.
    bool Read(const json& v, const std::string& path, float& out) {
        if (!v.is_number()) {
            Expected(path, "a number", v);
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > 1e7) {
            Problem(path, "number out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    bool Read(const json& v, const std::string& path, int& out) {
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (d != std::floor(d)) {
                Problem(path, "expected a whole number, found " + v.dump());
                return false;
            }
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
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                   : (v.get<long long>() < std::numeric_limits<int>::min() ||
                                      v.get<long long>() > std::numeric_limits<int>::max())) {
            Problem(path, "number out of range");
            return false;
        }
        out = static_cast<int>(v.get<long long>());
        return true;
    }
    bool Read(const json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) {
            Expected(path, "true or false", v);
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    bool Read(const json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) {
            Expected(path, "a string", v);
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    // A name out of a fixed list, kept as the string.
    bool ReadKind(const json& v, const std::string& path, const std::vector<std::string>& names, std::string& out) {
        std::string s;
        if (!Read(v, path, s)) return false;
        if (!LevelKinds::Contains(names, s)) {
            Problem(path, "unknown kind \"" + s + "\" (expected " + LevelKinds::Describe(names) + ")");
            return false;
        }
        out = s;
        return true;
    }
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
        Problem(path, "unknown kind \"" + s + "\" (expected " + LevelKinds::Describe(allowed) + ")");
        return false;
    }
    template <class E>
    static std::vector<std::pair<E, std::string>> AllNames() {
        std::vector<std::pair<E, std::string>> out;
        for (const auto& [value, name] : EnumNames<E>::values) out.emplace_back(value, name);
        return out;
    }
    bool Read(const json& v, const std::string& path, LineSide& out) {
        return ReadEnum<LineSide>(v, path, {{LineSide::Left, "Left"}, {LineSide::Right, "Right"}}, out);
    }
    bool Read(const json& v, const std::string& path, eDIRECTION_TO_CHANGE& out) {
        return ReadEnum<eDIRECTION_TO_CHANGE>(v, path, AllNames<eDIRECTION_TO_CHANGE>(), out);
    }
    bool Read(const json& v, const std::string& path, e_TRAIN_SIGNAL& out) {
        return ReadEnum<e_TRAIN_SIGNAL>(v, path, AllNames<e_TRAIN_SIGNAL>(), out);
    }
    bool Read(const json& v, const std::string& path, e_CAMERA_MODE& out) {
        return ReadEnum<e_CAMERA_MODE>(
            v, path,
            {{e_CAMERA_MODE::OnPlaceView, "OnPlaceView"},
             {e_CAMERA_MODE::BridgeView_1, "BridgeView_1"},
             {e_CAMERA_MODE::DriverView, "DriverView"}},
            out);
    }
    bool Read(const json& v, const std::string& path, e_INSTRUCTION_TRIGGER& out) {
        return ReadEnum<e_INSTRUCTION_TRIGGER>(v, path, AllNames<e_INSTRUCTION_TRIGGER>(), out);
    }

    // Lists of anything Read understands.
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
            if (Read(v[i], Index(path, i), item)) out.push_back(std::move(item));
            else ok = false;
        }
        return ok;
    }

    // Records.
    bool Read(const json& v, const std::string& path, LinePiece& out);
    bool Read(const json& v, const std::string& path, LinePoint& out);
    bool Read(const json& v, const std::string& path, LineStretch& out);
    bool Read(const json& v, const std::string& path, LevelInfo& out);
    bool Read(const json& v, const std::string& path, LevelJunction& out);
    bool Read(const json& v, const std::string& path, LevelPassenger& out);
    bool Read(const json& v, const std::string& path, LevelStation& out);
    bool Read(const json& v, const std::string& path, LevelLeavingPassenger& out);
    bool Read(const json& v, const std::string& path, LevelSpeedLimit& out);
    bool Read(const json& v, const std::string& path, LevelVehicle& out);
    bool Read(const json& v, const std::string& path, LevelPedestrian& out);
    bool Read(const json& v, const std::string& path, LevelCrossing& out);
    bool Read(const json& v, const std::string& path, LevelSignalRelease& out);
    bool Read(const json& v, const std::string& path, LevelSignal& out);
    bool Read(const json& v, const std::string& path, LevelAiTrain& out);
    bool Read(const json& v, const std::string& path, LevelCameraZone& out);
    bool Read(const json& v, const std::string& path, LevelWeather& out);
    bool Read(const json& v, const std::string& path, LevelTutorialZone& out);
    bool Read(const json& v, const std::string& path, LevelSceneryItem& out);
    bool Read(const json& v, const std::string& path, LevelSceneryRow& out);
    bool Read(const json& v, const std::string& path, LevelScenery& out);
    bool ReadDocument(const json& v, LevelFile& out);

private:
    LevelProblems& problems_;
};

// The fields of one JSON object: each is asked for once; whatever is left unasked is an
// unknown field, which usually means a misspelt one.
class Fields {
public:
    Fields(Reader& r, const json& v, std::string path) : r_(r), v_(v), path_(std::move(path)) {
        if (!v.is_object()) {
            r_.Expected(path_, "an object", v);
            valid_ = false;
        }
    }
    bool valid() const { return valid_; }
    const std::string& path() const { return path_; }
    std::string Path(std::string_view key) const { return Join(path_, key); }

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

bool Reader::Read(const json& v, const std::string& path, LinePiece& out) {
    Fields f(*this, v, path);
    std::string kind;
    if (!f.RequiredKind("kind", {"straight", "curve"}, kind)) {
        // Without a kind the other fields cannot be told apart; note the unknown ones anyway.
        f.Find("length");
        f.Find("radius");
        f.Find("turn");
        f.Done();
        return false;
    }
    if (kind == "straight") {
        out.kind = LinePiece::Kind::Straight;
        f.Required("length", out.length);
    } else {
        out.kind = LinePiece::Kind::Curve;
        f.Required("radius", out.radius);
        f.Required("turn", out.turn);
    }
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LinePoint& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Optional("lateral", out.lateral);
    f.Optional("height", out.height);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LineStretch& out) {
    Fields f(*this, v, path);
    f.Required("from", out.from);
    f.Required("to", out.to);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelInfo& out) {
    Fields f(*this, v, path);
    f.Required("_LevelNo", out._LevelNo);
    f.Required("_LevelSec", out._LevelSec);
    f.Required("_LevelStop", out._LevelStop);
    f.Required("_LevelMinRewards", out._LevelMinRewards);
    f.Required("_LevelMaxRewards", out._LevelMaxRewards);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelJunction& out) {
    Fields f(*this, v, path);
    f.Required("id", out.id);
    f.Required("at", out.at);
    f.Required("direction", out.direction);
    f.Optional("fakeDirection", out.fakeDirection);
    f.Required("offerAt", out.offerAt);
    f.Required("withdrawAt", out.withdrawAt);
    f.Required("route", out.route);
    f.Optional("rejoinAt", out.rejoinAt);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelPassenger& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Optional("lateral", out.lateral);
    f.Optional("figure", out.figure);
    f.OptionalKind("pose", LevelKinds::Poses(), out.pose);
    f.Optional("side", out.side);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelStation& out) {
    Fields f(*this, v, path);
    f.Optional("name", out.name);
    f.Required("at", out.at);
    f.Optional("platformLength", out.platformLength);
    f.Required("side", out.side);
    f.Optional("stopZone", out.stopZone);
    f.Optional("stopMarker", out.stopMarker);
    f.Optional("roadBlocker", out.roadBlocker);
    f.Optional("sideZoneAt", out.sideZoneAt);
    f.Optional("camera", out.camera);
    f.Optional("waiting", out.waiting);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelLeavingPassenger& out) {
    Fields f(*this, v, path);
    f.Required("side", out.side);
    f.Required("end", out.end);
    f.Optional("figure", out.figure);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSpeedLimit& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Required("limit", out.limit);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelVehicle& out) {
    Fields f(*this, v, path);
    f.RequiredKind("kind", LevelKinds::Vehicles(), out.kind);
    f.Required("from", out.from);
    f.Optional("distance", out.distance);
    f.Optional("speed", out.speed);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelPedestrian& out) {
    Fields f(*this, v, path);
    f.Required("from", out.from);
    f.Optional("distance", out.distance);
    f.Optional("speed", out.speed);
    f.Optional("figure", out.figure);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelCrossing& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Optional("angle", out.angle);
    f.Optional("gateCloseAt", out.gateCloseAt);
    f.Optional("hornZone", out.hornZone);
    f.Optional("vehiclesStartAt", out.vehiclesStartAt);
    f.Optional("vehicles", out.vehicles);
    f.Optional("pedestriansStartAt", out.pedestriansStartAt);
    f.Optional("pedestrians", out.pedestrians);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSignalRelease& out) {
    Fields f(*this, v, path);
    f.Required("train", out.train);
    f.Required("at", out.point.at);
    f.Optional("lateral", out.point.lateral);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSignal& out) {
    Fields f(*this, v, path);
    f.Required("id", out.id);
    std::string kind = "light";
    f.OptionalKind("kind", {"light", "semaphore"}, kind);
    out.kind = kind == "semaphore" ? LevelSignal::Kind::Semaphore : LevelSignal::Kind::Light;
    f.Required("at", out.at);
    f.Optional("side", out.side);
    f.Optional("aspect", out.aspect);
    f.Optional("breachAt", out.breachAt);
    if (out.kind == LevelSignal::Kind::Light) {
        // A semaphore has no alert zone: nothing turns it red, its own timer clears it.
        f.Required("alertAt", out.alertAt);
        f.Optional("release", out.release);
        f.Optional("raceClearAfter", out.raceClearAfter);
    } else {
        f.Optional("clearAfter", out.clearAfter);
    }
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelAiTrain& out) {
    Fields f(*this, v, path);
    f.Required("id", out.id);
    f.OptionalKind("look", LevelKinds::TrainLooks(), out.look);
    f.Optional("cars", out.cars);
    f.Optional("speed", out.speed);
    f.Optional("radius", out.radius);
    f.Optional("orientToPath", out.orientToPath);
    f.Required("waypoints", out.waypoints);
    f.Optional("startAt", out.startAt);
    f.Optional("running", out.running);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelCameraZone& out) {
    Fields f(*this, v, path);
    f.Required("from", out.stretch.from);
    f.Required("to", out.stretch.to);
    f.Required("mode", out.mode);
    f.Optional("point", out.point);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelWeather& out) {
    Fields f(*this, v, path);
    std::string kind;
    f.RequiredKind("kind", {"snow", "rain"}, kind);
    out.kind = kind == "rain" ? LevelWeather::Kind::Rain : LevelWeather::Kind::Snow;
    f.Required("from", out.from);
    f.Optional("to", out.to);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelTutorialZone& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Required("kind", out.kind);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSceneryItem& out) {
    Fields f(*this, v, path);
    f.RequiredKind("kind", LevelKinds::Scenery(), out.kind);
    f.Required("at", out.place.at);
    f.Required("lateral", out.place.lateral);
    f.Optional("height", out.place.height);
    f.Optional("yaw", out.yaw);
    f.Optional("scale", out.scale);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSceneryRow& out) {
    Fields f(*this, v, path);
    f.RequiredKind("kind", LevelKinds::Scenery(), out.kind);
    f.Required("from", out.from);
    f.Required("to", out.to);
    f.Required("side", out.side);
    f.Optional("lateral", out.lateral);
    f.Optional("spacing", out.spacing);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelScenery& out) {
    Fields f(*this, v, path);
    f.RequiredKind("theme", LevelKinds::Themes(), out.theme);
    f.OptionalKind("track", LevelKinds::TrackStyles(), out.track);
    f.Optional("items", out.items);
    f.Optional("rows", out.rows);
    return f.Done();
}

bool Reader::ReadDocument(const json& v, LevelFile& out) {
    Fields f(*this, v, "");
    if (!f.valid()) return false;
    if (f.Optional("format", out.format) && out.format != 1)
        Problem("format", "unsupported format " + std::to_string(out.format) + " (this game reads format 1)");
    f.Optional("name", out.name);
    std::string boarding = "buttons";
    f.OptionalKind("boarding", {"buttons", "automatic"}, boarding);
    out.boarding = boarding == "automatic" ? LevelFile::Boarding::Automatic : LevelFile::Boarding::Buttons;
    f.Required("level", out.level);
    f.Required("line", out.line);
    f.Required("startAt", out.startAt);
    f.Optional("intro", out.intro);
    f.Required("stations", out.stations);
    f.Optional("leaving", out.leaving);
    f.Optional("junctions", out.junctions);
    f.Optional("speedLimits", out.speedLimits);
    f.Optional("hornZones", out.hornZones);
    f.Optional("crossings", out.crossings);
    f.Optional("signals", out.signals);
    f.Optional("aiTrains", out.aiTrains);
    f.Optional("cameras", out.cameras);
    f.Optional("tunnels", out.tunnels);
    f.Optional("weather", out.weather);
    f.Optional("tutorial", out.tutorial);
    f.Required("scenery", out.scenery);
    return f.Done();
}

// "line 3, column 14" for a byte offset into the text.
std::string WhereInText(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

LevelFileReader::Result LevelFileReader::FromJson(const nlohmann::json& document) {
    Result result;
    LevelFile level;
    Reader reader(result.problems);
    reader.ReadDocument(document, level);
    if (result.problems.empty()) result.level = std::move(level);
    return result;
}

LevelFileReader::Result LevelFileReader::Parse(std::string_view text) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        Result result;
        // nlohmann's own message repeats the position as a byte count; players' editors count
        // lines and columns.
        std::string what = e.what();
        const auto colon = what.rfind(": ");
        const std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        result.problems.push_back({"$", "not valid JSON at " + WhereInText(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + detail});
        return result;
    }
    return FromJson(document);
}

std::vector<std::filesystem::path> LevelFileReader::ListFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

int LevelFileReader::ValidatePaths(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    bool missing = false;
    for (const std::string& arg : paths) {
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            const auto found = ListFolder(arg);
            if (found.empty()) err << arg << ": no level files in this folder\n";
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(arg, ec)) {
            files.emplace_back(arg);
        } else {
            out << arg << ": $: no such file or folder\n";
            missing = true;
        }
    }
    if (files.empty()) return missing ? 1 : 2;
    int refused = 0;
    for (const fs::path& file : files) {
        const Result result = Load(file);
        if (result.ok()) continue;
        ++refused;
        for (const LevelProblem& problem : result.problems) out << problem.Format(file.string()) << "\n";
    }
    err << files.size() << " level file" << (files.size() == 1 ? "" : "s") << " checked, " << refused << " refused\n";
    return (refused > 0 || missing) ? 1 : 0;
}

LevelFileReader::Result LevelFileReader::Load(const std::filesystem::path& file) {
    Result result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.problems.push_back({"$", std::string("cannot be read: ") + std::strerror(errno)});
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    result = Parse(text);
    if (!result.ok()) return result;
    LevelProblems problems = LevelValidator::Validate(*result.level);
    // A file named after a level must hold that level, or --levels could quietly replace
    // the wrong one.
    static const std::regex kLevelName("Level([0-9]+)");
    std::smatch m;
    const std::string stem = file.stem().string();
    long long named = -1;
    if (std::regex_match(stem, m, kLevelName)) {
        const std::string digits = m[1].str();
        // A number too long for any level simply does not match.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), named).ec != std::errc()) named = -1;
    }
    if (named != -1 ? named != result.level->level._LevelNo : std::regex_match(stem, kLevelName)) {
        problems.push_back({"level._LevelNo", "is " + std::to_string(result.level->level._LevelNo) +
                                                  " but the file is named " + file.filename().string()});
    }
    if (!problems.empty()) {
        result.level.reset();
        result.problems = std::move(problems);
    }
    return result;
}

}  // namespace tl
