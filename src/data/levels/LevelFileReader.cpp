/*
 * Turns a level's JSON into a LevelFile or into a list of problems naming the fields at fault.
 * Load takes a file through FromText and FromJson, then LevelValidator::Validate, then compares
 * the file name with the level number; Parse enters at FromText with text in memory. FromJson
 * builds a Reader, whose Read overloads share one problem list, and hands out the level only if
 * that list stays empty. ThemeCatalog has to be loaded first, since its names decide which themes
 * pass. ValidatePaths runs Load over many files and makes an exit status of the outcome.
 */
#include "data/levels/LevelFileReader.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <regex>

#include <nlohmann/json.hpp>

#include "data/FieldReader.h"
#include "data/levels/LevelKinds.h"
#include "data/levels/LevelValidator.h"
#include "data/themes/ThemeCatalog.h"

namespace tl {

namespace {

using nlohmann::json;

// The type of the target picks the Read overload, so a record's reader can ask for a nested record
// or a list by its field name alone. The using declaration below is needed because the overloads
// declared here would otherwise hide the base class's own Read functions.
class Reader : public RecordReader<Reader> {
public:
    // themes_ is a reference, so the vector handed in must outlive the Reader. FromJson keeps it
    // in a local declared before the reader.
    Reader(LevelProblems& problems, const std::vector<std::string>& themes) : RecordReader(problems), themes_(themes) {}
    using RecordReader::Read;

    // The accepted names are listed by hand here, while the enum overloads below take theirs from
    // AllNames. A new LineSide value would have to be added to this list.
    bool Read(const json& v, const std::string& path, LineSide& out) {
        return ReadEnum<LineSide>(v, path, {{LineSide::Left, "Left"}, {LineSide::Right, "Right"}}, out);
    }
    bool Read(const json& v, const std::string& path, SwipeDirection& out) {
        return ReadEnum<SwipeDirection>(v, path, AllNames<SwipeDirection>(), out);
    }
    bool Read(const json& v, const std::string& path, SignalAspect& out) {
        return ReadEnum<SignalAspect>(v, path, AllNames<SignalAspect>(), out);
    }
    bool Read(const json& v, const std::string& path, CameraView& out) {
        return ReadEnum<CameraView>(v, path, AllNames<CameraView>(), out);
    }
    bool Read(const json& v, const std::string& path, TutorialHint& out) {
        return ReadEnum<TutorialHint>(v, path, AllNames<TutorialHint>(), out);
    }

    // Records.
    bool Read(const json& v, const std::string& path, LinePiece& out);
    bool Read(const json& v, const std::string& path, LinePoint& out);
    bool Read(const json& v, const std::string& path, LineStretch& out);
    bool Read(const json& v, const std::string& path, LevelRecord& out);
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
    bool Read(const json& v, const std::string& path, LevelRaceSignal& out);
    bool Read(const json& v, const std::string& path, LevelRace& out);
    bool Read(const json& v, const std::string& path, LevelCameraZone& out);
    bool Read(const json& v, const std::string& path, LevelWeather& out);
    bool Read(const json& v, const std::string& path, LevelTutorialZone& out);
    bool Read(const json& v, const std::string& path, LevelSceneryItem& out);
    bool Read(const json& v, const std::string& path, LevelSceneryRow& out);
    bool Read(const json& v, const std::string& path, LevelScenery& out);
    bool ReadDocument(const json& v, LevelFile& out);

private:
    // The themes the game has loaded: a level may use any of them.
    const std::vector<std::string>& themes_;
};

using Fields = tl::Fields<Reader>;

// A piece's fields depend on its kind, so the kind is read first: a straight is asked for length,
// a curve for radius and turn. A straight that also carries a radius has a field that was not
// asked for, which counts as unknown.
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
    // A stretch whose to lies before its from still has the right form and passes here;
    // LevelValidator compares the two.
    f.Required("to", out.to);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelRecord& out) {
    Fields f(*this, v, path);
    // Check::Record reports its problems under these same key names, so a renamed key has to
    // change in both places.
    f.Required("_LevelNo", out.number);
    f.Required("_LevelSec", out.seconds);
    f.Required("_LevelStop", out.stops);
    f.Required("_LevelMinRewards", out.minRewards);
    f.Required("_LevelMaxRewards", out.maxRewards);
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
    // The route is a list of the same pieces as the main line, read by the same LinePiece
    // overload.
    f.Required("route", out.route);
    f.Optional("rejoinAt", out.rejoinAt);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelPassenger& out) {
    Fields f(*this, v, path);
    f.Required("at", out.at);
    f.Optional("lateral", out.lateral);
    f.Optional("figure", out.figure);
    // New poses are added in LevelKinds::Poses(), not here.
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
    // Optional in form although stations after the first need one: a single record does not know
    // its place in the list, so Check::Stations decides this.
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
    // The start zones and the lists they set off are each optional here. Check::Crossings requires
    // that a list and its start zone come together.
    f.Optional("vehiclesStartAt", out.vehiclesStartAt);
    f.Optional("vehicles", out.vehicles);
    f.Optional("pedestriansStartAt", out.pedestriansStartAt);
    f.Optional("pedestrians", out.pedestrians);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSignalRelease& out) {
    Fields f(*this, v, path);
    f.Required("train", out.train);
    // The file writes at and lateral directly in the release object, while the struct keeps them
    // in a nested point. They are picked up one by one instead of through the LinePoint overload,
    // and height is not among the fields asked for.
    f.Required("at", out.point.at);
    f.Optional("lateral", out.point.lateral);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelSignal& out) {
    Fields f(*this, v, path);
    f.Required("id", out.id);
    // Preset so that a signal without a kind is a light. The kind has to be settled before the
    // fields below, since it decides which of them are asked for.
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
    f.Optional("shuttle", out.shuttle);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelCameraZone& out) {
    Fields f(*this, v, path);
    // The file has from and to beside mode, not in an object of their own, so the nested stretch
    // is filled field by field.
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
    // A refused kind falls through to Snow here. That does no harm to the outcome, because the
    // recorded problem keeps FromJson from handing out the level.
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
    // Required here, though a plain LinePoint may leave it out: scenery has to say how far beside
    // the line it stands.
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
    // With no themes loaded there is no list to choose from, so the name is read as plain text and
    // then refused with a message that gives the reason. The level is refused either way.
    if (themes_.empty()) {
        // Not the level's fault: the game found no theme file it could use.
        if (f.Required("theme", out.theme)) Problem(f.Path("theme"), "unknown kind \"" + out.theme + "\" (no theme files were loaded)");
    } else {
        f.RequiredKind("theme", themes_, out.theme);
    }
    f.OptionalKind("track", LevelKinds::TrackStyles(), out.track);
    f.Optional("picture", out.picture);
    f.Optional("items", out.items);
    f.Optional("rows", out.rows);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelRaceSignal& out) {
    Fields f(*this, v, path);
    f.Required("id", out.id);
    f.Required("at", out.at);
    f.Required("alertAt", out.alertAt);
    f.Optional("breachAt", out.breachAt);
    f.Optional("clearAfter", out.clearAfter);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, LevelRace& out) {
    Fields f(*this, v, path);
    f.Optional("opponentLateral", out.opponentLateral);
    f.Required("finishAt", out.finishAt);
    f.Optional("signals", out.signals);
    return f.Done();
}

bool Reader::ReadDocument(const json& v, LevelFile& out) {
    Fields f(*this, v, "");
    // The record readers above go straight on to their fields; the document stops here when it
    // cannot be read as a set of fields at all.
    if (!f.valid()) return false;
    // A file that leaves format out skips this test. One with another number is still read to the
    // end, so its remaining problems are listed in the same run.
    if (f.Optional("format", out.format) && out.format != 1)
        Problem("format", "unsupported format " + std::to_string(out.format) + " (this game reads format 1)");
    f.Optional("name", out.name);
    // Preset so that a level which does not mention boarding uses buttons.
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
    f.Optional("race", out.race);
    return f.Done();
}

}  // namespace

// ReadDocument's answer is not used: the problem list alone decides. The reader writes into
// result.problems, so result must exist before the reader and stay in place while it works.
LevelFileReader::Result LevelFileReader::FromJson(const nlohmann::json& document) {
    Result result;
    LevelFile level;
    const std::vector<std::string> themes = ThemeCatalog::Names();
    Reader reader(result.problems, themes);
    reader.ReadDocument(document, level);
    // Keeps the rule that a Result holds either a level or problems. A partly filled level is
    // dropped here and never reaches a caller.
    if (result.problems.empty()) result.level = std::move(level);
    return result;
}

LevelFileReader::Result LevelFileReader::Parse(std::string_view text) { return FromText(JsonText::Parse(text)); }

// Takes the text by value so that its problems can be moved into the result. Text that could not
// be read or parsed never reaches FromJson; its own problems become the answer.
LevelFileReader::Result LevelFileReader::FromText(JsonText text) {
    if (!text.ok()) {
        Result result;
        result.problems = std::move(text.problems);
        return result;
    }
    return FromJson(text.document);
}

std::vector<std::filesystem::path> LevelFileReader::ListFolder(const std::filesystem::path& folder) {
    return ListJsonFiles(folder);
}

// Gathers all files first and then loads them, so that an empty selection can be told from a set
// of good files. Problems go to out, while the summary and the note about empty folders go to err,
// which keeps out to one problem per line.
int LevelFileReader::ValidatePaths(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    bool missing = false;
    for (const std::string& arg : paths) {
        // With an error code these calls do not throw. A path that cannot be examined gives false
        // from both and ends up reported as missing.
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            const auto found = ListFolder(arg);
            // An empty folder is only noted; it does not make the status 1 by itself. If nothing
            // else was named either, the status becomes 2.
            if (found.empty()) err << arg << ": no level files in this folder\n";
            // Files are not compared with those already gathered, so one named directly and again
            // through its folder is checked and counted twice.
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(arg, ec)) {
            files.emplace_back(arg);
        } else {
            out << arg << ": $: no such file or folder\n";
            missing = true;
        }
    }
    // A missing path outranks having nothing to check: one wrong path alone gives 1, one empty
    // folder alone gives 2.
    if (files.empty()) return missing ? 1 : 2;
    int refused = 0;
    for (const fs::path& file : files) {
        const Result result = Load(file);
        // Load leaves no problems beside a level, so when the completability check below replaces
        // this list, nothing is lost. The test of ok() comes first because the level may be read
        // only when there is one.
        LevelProblems problems = result.problems;
        // A career level must also be one that every train a player can own can finish.
        if (result.ok() && result.level->level.number >= 1 && result.level->level.number <= LevelValidator::kCareerLevels)
            problems = LevelValidator::CheckCompletable(*result.level, LevelValidator::OfferedTrains());
        if (problems.empty()) continue;
        // Counts files, not problems: a file with three problems prints three lines and adds 1.
        ++refused;
        for (const LevelProblem& problem : problems) out << problem.Format(file.string()) << "\n";
    }
    // Only files that were found are counted here. A missing path shows in the exit status and in
    // its own line, not in these numbers.
    err << files.size() << " level file" << (files.size() == 1 ? "" : "s") << " checked, " << refused << " refused\n";
    return (refused > 0 || missing) ? 1 : 0;
}

int LevelFileReader::ValidatePaths(const std::vector<std::string>& paths, const std::vector<std::filesystem::path>& themeFolders,
                                   std::ostream& out, std::ostream& err) {
    // Themes have to be loaded before the levels are read, because FromJson takes the accepted
    // theme names from the catalog as it stands at that moment.
    const int themesRefused = ThemeCatalog::LoadAndReport(themeFolders, out, err);
    const int levels = ValidatePaths(paths, out, err);
    // The levels are checked even after a theme was refused. A refused theme then gives 1 whatever
    // the levels gave, including 2 for nothing to check.
    return themesRefused > 0 ? 1 : levels;
}

LevelFileReader::Result LevelFileReader::Load(const std::filesystem::path& file) {
    // The size limit is handed to the read itself. Validation needs a complete level, so a
    // document with problems of form returns at once and its problems of sense show only after
    // those are mended.
    Result result = FromText(JsonText::Read(file, LevelValidator::kMaxFileBytes));
    if (!result.ok()) return result;
    LevelProblems problems = LevelValidator::Validate(*result.level);
    // A file named after a level must hold that level, or --levels could quietly replace
    // the wrong one.
    static const std::regex kLevelName("Level([0-9]+)");
    std::smatch m;
    // Kept in a named variable because the match results point into this string and are read after
    // the match.
    const std::string stem = file.stem().string();
    // Minus one stands for no usable number. The pattern takes digits only, so a parsed number is
    // never negative and cannot be mistaken for it.
    long long named = -1;
    if (std::regex_match(stem, m, kLevelName)) {
        const std::string digits = m[1].str();
        // A number too long for any level simply does not match.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), named).ec != std::errc()) named = -1;
    }
    // Level7.json holding level 8 compares 7 with 8 and is refused, while Level007.json parses as
    // 7 and may hold level 7. If the digits overflow, named is -1 and the second match succeeds,
    // so the file is refused too. A name such as Bonus or Level7b does not match the whole pattern
    // and may hold any level.
    if (named != -1 ? named != result.level->level.number : std::regex_match(stem, kLevelName)) {
        problems.push_back({"level._LevelNo", "is " + std::to_string(result.level->level.number) +
                                                  " but the file is named " + file.filename().string()});
    }
    // The problem of the name joins those of the validator, so both are reported together.
    // Resetting the level makes ok() false again.
    if (!problems.empty()) {
        result.level.reset();
        result.problems = std::move(problems);
    }
    return result;
}

}  // namespace tl
