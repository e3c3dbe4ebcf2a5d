/*
 * Builds a TrainDescription from JSON without ever refusing the train: Parse starts from the
 * defaults in the struct and lets Reader replace those the text gives in usable form. Read fetches
 * the file and hands its text to Parse. A value that is missing, of the wrong type or out of range
 * leaves its field alone and is logged. The two methods at the end derive figures from the
 * finished description.
 */
#include "data/trains/TrainDescription.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "data/JsonText.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"

namespace {

using nlohmann::json;

// Numbers in log lines as people write them: 500000, not 5e+05.
std::string Plain(float f) {
    // The size test keeps the cast within long long and sends infinities to FormatFloat. 120 is
    // written as "120", while 0.46 takes the other way.
    if (std::floor(f) == f && std::abs(f) < 1e9f) return std::to_string(static_cast<long long>(f));
    return tl::FormatFloat(f);
}

// Each method takes a target that already holds its default, overwrites it only with an accepted
// value, and otherwise names the default in the log. The section is null for top-level fields. The
// document is held by reference and must outlive the reader.
class Reader {
public:
    // `refused`: fields (and sections) given twice, which take their standard values.
    Reader(const json& root, std::string source, std::set<std::string> refused)
        : root_(root), source_(std::move(source)), refused_(std::move(refused)) {}

    // The type is tested before get, which throws on a value of the wrong type. An out-of-range
    // number is dropped, not pulled to the nearest bound: an engine length of 50 gives the default
    // 16, not 40.
    void Number(const char* section, const char* key, float& out, float lo, float hi) {
        const json* v = Find(section, key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Complain(section, key, "must be a number", FormatValue(out));
            return;
        }
        const float f = v->get<float>();
        if (f < lo || f > hi) {
            Complain(section, key, "must be between " + Plain(lo) + " and " + Plain(hi),
                     FormatValue(out));
            return;
        }
        out = f;
    }
    // A number written with a fraction, even 8.0, is not an integer to the JSON library and is
    // refused.
    void Whole(const char* section, const char* key, int& out, int lo, int hi) {
        const json* v = Find(section, key);
        if (!v) return;
        if (!v->is_number_integer()) {
            Complain(section, key, "must be a whole number", std::to_string(out));
            return;
        }
        // Read wide and narrowed after the range test, so 3000000000 is reported as out of range
        // instead of wrapping into an int.
        const long long n = v->get<long long>();
        if (n < lo || n > hi) {
            Complain(section, key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi),
                     std::to_string(out));
            return;
        }
        out = static_cast<int>(n);
    }
    void Flag(const char* section, const char* key, bool& out) {
        const json* v = Find(section, key);
        if (!v) return;
        if (!v->is_boolean()) {
            Complain(section, key, "must be true or false", out ? "true" : "false");
            return;
        }
        out = v->get<bool>();
    }
    void Text(const char* section, const char* key, std::string& out) {
        const json* v = Find(section, key);
        if (!v) return;
        if (!v->is_string()) {
            Complain(section, key, "must be text", out);
            return;
        }
        out = v->get<std::string>();
    }
    // Unlike the numbers above, components out of range are clamped and kept without a log line:
    // [2, 0.5, -1] becomes (1, 0.5, 0).
    void Colour(const char* section, const char* key, glm::vec3& out) {
        const json* v = Find(section, key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number()) {
            Complain(section, key, "must be three numbers", "the standard colour");
            return;
        }
        for (int i = 0; i < 3; ++i) out[i] = std::clamp((*v)[static_cast<std::size_t>(i)].get<float>(), 0.0f, 1.0f);
    }

private:
    // Returns null whenever the default should stand, so callers just return; the reason has been
    // logged by then. The pointer leads into the document and is not owned.
    const json* Find(const char* section, const char* key) {
        // Refused fields are passed over in silence because Parse has already logged them. A
        // refused "engine" drops the whole section; a refused "engine.mass" drops that one field.
        if ((section && refused_.count(section)) || refused_.count(Field(section, key))) return nullptr;
        const json* scope = &root_;
        if (section) {
            auto s = root_.find(section);
            if (s == root_.end()) {
                Missing(section, key);
                return nullptr;
            }
            if (!s->is_object()) {
                if (!warnedSection_) tl::Log::Warning(source_ + ": " + section + " must be an object; using the standard values");
                warnedSection_ = true;
                return nullptr;
            }
            scope = &*s;
        }
        auto it = scope->find(key);
        if (it == scope->end()) {
            Missing(section, key);
            return nullptr;
        }
        return &*it;
    }
    // This dotted spelling is used both in log lines and to look up refused fields, so it must
    // match the way JsonText names duplicates.
    static std::string Field(const char* section, const char* key) {
        return section ? std::string(section) + "." + key : std::string(key);
    }
    void Missing(const char* section, const char* key) {
        tl::Log::Warning(source_ + ": " + Field(section, key) + " is missing; using the standard value");
    }
    void Complain(const char* section, const char* key, const std::string& why, const std::string& fallback) {
        tl::Log::Warning(source_ + ": " + Field(section, key) + " " + why + "; using " + fallback);
    }
    static std::string FormatValue(float f) { return Plain(f); }

    const json& root_;
    std::string source_;
    std::set<std::string> refused_;
    bool warnedSection_ = false;
};

}  // namespace

TrainDescription TrainDescription::Parse(const std::string& text, const std::string& templateName,
                                         const std::string& source) {
    // The template's name is set before anything can fail, so a train built from defaults still
    // carries it.
    TrainDescription d;
    d.templateName = templateName;
    const tl::JsonText parsed = tl::JsonText::Parse(text);
    const json& root = parsed.document;
    // Reader looks fields up by key, so the root must be an object. Valid JSON such as [1] also
    // ends here, with the defaults throughout.
    if (!parsed.parsed() || !root.is_object()) {
        // A number too large for a double stops the parse there; say which.
        const bool named = !parsed.parsed() && parsed.problems.back().field != "$";
        tl::Log::Warning(source + ": " + (named ? parsed.problems.back().field + ": " + parsed.problems.back().reason : "not a JSON object") +
                         "; " + templateName + " is built as the standard train");
        return d;
    }
    // Which of two copies was meant cannot be told; neither is used.
    for (const std::string& field : parsed.duplicates)
        tl::Log::Warning(source + ": " + field + " is given more than once; using the standard value");
    // Duplicates do not reject the file; they go to the reader, which withholds them one by one.
    Reader r(root, source, {parsed.duplicates.begin(), parsed.duplicates.end()});
    r.Text(nullptr, "title", d.title);
    r.Flag(nullptr, "offered", d.offered);
    r.Number(nullptr, "_fMaxSpeedOfTrain", d._fMaxSpeedOfTrain, 10.0f, 500.0f);
    r.Whole(nullptr, "_iConstantForMoveVelocity", d._iConstantForMoveVelocity, 0, 1000000);
    r.Number(nullptr, "maxAngularVelocity", d.maxAngularVelocity, 1.0f, 1000.0f);
    r.Number("engine", "length", d.engineLength, 6.0f, 40.0f);
    r.Number("engine", "mass", d.engineMass, 100.0f, 500000.0f);
    r.Number("engine", "drag", d.engineDrag, 0.0f, 100.0f);
    r.Whole("engine", "drivenWheels", d.drivenWheels, 1, 16);
    r.Number("engine", "wheelMass", d.wheelMass, 10.0f, 50000.0f);
    r.Number("engine", "wheelRadius", d.wheelRadius, 0.2f, 1.5f);
    // A count of 5 is above the maximum of 4, so the train gets the default of 2 carriages.
    r.Whole("compartments", "count", d.compartments, kMinCompartments, kMaxCompartments);
    r.Number("compartments", "length", d.compartmentLength, 6.0f, 40.0f);
    r.Number("compartments", "mass", d.compartmentMass, 100.0f, 500000.0f);
    r.Colour("livery", "body", d.bodyColour);
    r.Colour("livery", "band", d.bandColour);
    r.Colour("livery", "roof", d.roofColour);
    r.Colour("livery", "nose", d.noseColour);
    r.Text(nullptr, "look", d.look);
    return d;
}

// A file that cannot be read is handled apart from one that cannot be parsed, so the log tells the
// two cases apart; both give the same default train.
TrainDescription TrainDescription::Read(const std::filesystem::path& file, const std::string& templateName) {
    const auto text = tl::Files::ReadAll(file);
    if (!text) {
        tl::Log::Warning("Cannot read " + file.string() + "; " + templateName + " is built as the standard train");
        TrainDescription d;
        d.templateName = templateName;
        return d;
    }
    return Parse(*text, templateName, file.string());
}

// With the defaults this is 9000 + 8 * 600 + 2 * 7000 = 27800. The engine's mass does not include
// its driven wheels.
float TrainDescription::totalMass() const {
    return engineMass + static_cast<float>(drivenWheels) * wheelMass +
           static_cast<float>(compartments) * compartmentMass;
}

float TrainDescription::topSpeedMetresPerSecond() const { return std::sqrt(5.0f * _fMaxSpeedOfTrain); }
