/*
 * Turns the JSON text of a theme into a ThemeFile, or into a list of problems and no theme. Load
 * and Parse both go through FromText to FromJson, where Reader walks the document: ReadDocument
 * takes the top-level fields, and a nested section is read by the Read overload for its type. What
 * is found wrong gathers in one list, and a theme is handed out when that list is empty. Load then
 * checks what needs the finished theme or the disk: ranges, the file's name and its picture.
 */
#include "data/themes/ThemeFileReader.h"

#include <nlohmann/json.hpp>

#include "data/FieldReader.h"
#include "data/levels/LevelKinds.h"
#include "data/themes/ThemeKinds.h"
#include "data/themes/ThemeValidator.h"

namespace tl {

namespace {

using nlohmann::json;

// The type of the target picks the Read overload, so a new kind of section needs its own overload
// here. The using declaration for Read matters: the overloads below would otherwise hide the
// base's, including the one that reads a single number of a colour.
class Reader : public RecordReader<Reader> {
public:
    using RecordReader::RecordReader;
    using RecordReader::Read;

    // A colour: red, green and blue.
    bool Read(const json& v, const std::string& path, glm::vec3& out) {
        // The shape is tested as a whole first, so [1, 0] or [1, 0, "x"] is reported once, against
        // the colour itself and not against one of its numbers.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Problem(path, "expected a colour: a list of three numbers (red, green, blue)");
            return false;
        }
        // Numbers already read stay in out when a later one fails, so the return value decides
        // whether out may be used.
        for (std::size_t i = 0; i < 3; ++i)
            if (!Read(v[i], IndexField(path, i), out[static_cast<int>(i)])) return false;
        return true;
    }
    bool Read(const json& v, const std::string& path, ThemeFile::Sky& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Sun& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Ambient& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Fog& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Land& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Land::Paving& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Land::Far& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Sea& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Scatter& out);
    bool Read(const json& v, const std::string& path, ThemeFile::Weather& out);
    bool Read(const json& v, const std::string& path, std::map<std::string, std::string>& sceneryLooks);
    bool ReadDocument(const json& v, ThemeFile& out);
};

using Fields = tl::Fields<Reader>;

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Sky& out) {
    Fields f(*this, v, path);
    f.Required("zenith", out.zenith);
    f.Required("horizon", out.horizon);
    f.Required("ground", out.ground);
    f.Optional("stars", out.stars);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Sun& out) {
    Fields f(*this, v, path);
    f.Required("colour", out.colour);
    f.Required("intensity", out.intensity);
    f.Required("pitch", out.pitch);
    f.Required("heading", out.heading);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Ambient& out) {
    Fields f(*this, v, path);
    f.Required("sky", out.sky);
    f.Required("equator", out.equator);
    f.Required("ground", out.ground);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Fog& out) {
    Fields f(*this, v, path);
    f.Required("colour", out.colour);
    f.Required("density", out.density);
    return f.Done();
}

// The two optional parts stay absent from the ThemeFile when they are not given, and
// ThemeValidator checks their values only when they are present. Once either is given, its own
// fields are required.
bool Reader::Read(const json& v, const std::string& path, ThemeFile::Land& out) {
    Fields f(*this, v, path);
    f.Required("grass", out.grass);
    f.Required("grassDark", out.grassDark);
    f.Required("grassDry", out.grassDry);
    f.Required("shoulder", out.shoulder);
    f.Required("hillHeight", out.hillHeight);
    f.Required("edgeHeight", out.edgeHeight);
    f.Required("tunnelHill", out.tunnelHill);
    f.Optional("paving", out.paving);
    f.Optional("far", out.far);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Land::Paving& out) {
    Fields f(*this, v, path);
    f.Required("colour", out.colour);
    f.Required("width", out.width);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Land::Far& out) {
    Fields f(*this, v, path);
    f.Required("from", out.from);
    f.Required("colour", out.colour);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Sea& out) {
    Fields f(*this, v, path);
    f.Required("shoreFrom", out.shoreFrom);
    f.Required("sand", out.sand);
    return f.Done();
}

// The shape's name is checked here against the known list. How the numbers relate, such as
// farthest not being below nearest, is left to ThemeValidator, so a caller that stops at Parse has
// not had that checked.
bool Reader::Read(const json& v, const std::string& path, ThemeFile::Scatter& out) {
    Fields f(*this, v, path);
    f.RequiredKind("shape", ThemeKinds::ScatterShapes(), out.shape);
    f.Required("perKm", out.perKm);
    f.Required("nearest", out.nearest);
    f.Required("farthest", out.farthest);
    f.Optional("nearBias", out.nearBias);
    f.Optional("clumps", out.clumps);
    f.Required("minScale", out.minScale);
    f.Required("maxScale", out.maxScale);
    return f.Done();
}

bool Reader::Read(const json& v, const std::string& path, ThemeFile::Weather& out) {
    Fields f(*this, v, path);
    f.RequiredKind("kind", ThemeKinds::WeatherKinds(), out.kind);
    f.Required("amount", out.amount);
    f.Optional("haze", out.haze);
    return f.Done();
}

// Reads an object whose keys are chosen by the file, so it is walked by hand and not with Fields.
// Each key must be a scenery kind and each value a look; the two come from different lists,
// because a look may also be a themed variant.
bool Reader::Read(const json& v, const std::string& path, std::map<std::string, std::string>& sceneryLooks) {
    if (!v.is_object()) {
        Expected(path, "an object", v);
        return false;
    }
    bool ok = true;
    // A bad entry does not end the loop, so one pass reports all the bad entries. Good entries are
    // stored even when the result is false.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string field = JoinField(path, it.key());
        std::string look;
        if (!Contains(LevelKinds::Scenery(), it.key())) {
            Problem(field, "unknown scenery kind \"" + it.key() + "\" (expected " + Describe(LevelKinds::Scenery()) + ")");
            ok = false;
        } else if (ReadKind(*it, field, ThemeKinds::SceneryLooks(), look)) {
            sceneryLooks[it.key()] = look;
        } else {
            ok = false;
        }
    }
    return ok;
}

// The path is empty at the top level, so problems name fields as "sky" and not with a prefix.
bool Reader::ReadDocument(const json& v, ThemeFile& out) {
    Fields f(*this, v, "");
    // Without a usable document there are no fields to look for, and going on would bury the one
    // real problem.
    if (!f.valid()) return false;
    int format = 1;
    // The value starts at 1, so a document without the field counts as format 1. With "format": 2
    // the problem is recorded and reading goes on, which lists the other problems too; the
    // recorded problem alone is enough for FromJson to withhold the theme.
    if (f.Optional("format", format) && format != 1)
        Problem("format", "unsupported format " + std::to_string(format) + " (this game reads format 1)");
    f.Optional("picture", out.picture);
    f.Required("sky", out.sky);
    f.Required("sun", out.sun);
    f.Required("ambient", out.ambient);
    f.Required("fog", out.fog);
    f.Required("land", out.land);
    f.Optional("sea", out.sea);
    f.Optional("river", out.river);
    f.Optional("scatter", out.scatter);
    f.Optional("town", out.town);
    f.Optional("streetLamps", out.streetLamps);
    f.Optional("night", out.night);
    f.Optional("weather", out.weather);
    f.Optional("sceneryLooks", out.sceneryLooks);
    return f.Done();
}

}  // namespace

// Works byte by byte on plain ASCII ranges, so the locale has no say and accented letters fail.
// "snow-2" passes; "Snow", "snow.old" and an empty name do not.
bool ThemeFileReader::ValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// The reader writes straight into result.problems. The return value of ReadDocument is not needed,
// because the theme is moved into the result only if that list stayed empty.
ThemeFileReader::Result ThemeFileReader::FromJson(const nlohmann::json& document, const std::string& name) {
    Result result;
    ThemeFile theme;
    theme.name = name;
    Reader reader(result.problems);
    reader.ReadDocument(document, theme);
    if (result.problems.empty()) result.theme = std::move(theme);
    return result;
}

// The text is taken by value so that its problems can be moved into the result. When the text
// itself is bad the document is not looked at.
ThemeFileReader::Result ThemeFileReader::FromText(JsonText text, const std::string& name) {
    if (!text.ok()) {
        Result result;
        result.problems = std::move(text.problems);
        return result;
    }
    return FromJson(text.document, name);
}

ThemeFileReader::Result ThemeFileReader::Parse(std::string_view text, const std::string& name) {
    return FromText(JsonText::Parse(text), name);
}

// Checks in stages: text and form first, then ranges, name and picture together. For
// "snow.old.json" the stem is "snow.old", which the dot makes invalid.
ThemeFileReader::Result ThemeFileReader::Load(const std::filesystem::path& file) {
    const std::string name = file.stem().string();
    Result result = FromText(JsonText::Read(file, kMaxFileBytes), name);
    // The range checks dereference the theme, so they must not run unless reading produced one.
    if (!result.ok()) return result;
    FileProblems problems = ThemeValidator::Validate(*result.theme);
    // Levels name their theme by the file's name, and the game names objects after it.
    if (!ValidName(name))
        problems.insert(problems.begin(), {"$", "the file name \"" + file.filename().string() +
                                                    "\" names the theme: use only a-z, 0-9, - and _ before \".json\""});
    // This refers into result.theme, so the theme may be reset only after the block.
    if (const auto& picture = result.theme->picture) {
        const std::filesystem::path p(*picture);
        std::error_code ec;
        const std::string ext = p.extension().string();
        // A name with a directory part, such as "art/sky.png", is refused. "." and ".." have no
        // parent path and so need their own tests. The chain stops at the first failure, so a
        // picture gets at most one problem. The extension test is case-sensitive: ".PNG" is
        // refused.
        if (picture->empty() || p.has_parent_path() || *picture == "." || *picture == "..")
            problems.push_back({"picture", "must be the name of an image file beside the theme file"});
        else if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
            problems.push_back({"picture", "must be a .png or .jpg image"});
        else if (!std::filesystem::is_regular_file(file.parent_path() / p, ec))
            problems.push_back({"picture", "no image " + *picture + " beside the theme file"});
    }
    // The theme has to go as well, since ok() looks at the theme and not at the problems. Nothing
    // is lost by the assignment: the list was empty when reading succeeded.
    if (!problems.empty()) {
        result.theme.reset();
        result.problems = std::move(problems);
    }
    return result;
}

}  // namespace tl
