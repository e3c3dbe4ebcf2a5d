/*
 * Builds an EndlessFile from JSON by turning each piece into a small level and passing it through
 * the level format's reader and validator. Load and Parse both end in FromText, which calls
 * ReadDocument for the file's own fields, and that calls ReadPiece for each piece. All of them add
 * to one list of problems, and a file is handed out only if that list is still empty at the end.
 * Checks across pieces come last, as they rely on pieces that were read whole.
 */
#include "data/endless/EndlessFileReader.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "data/FieldReader.h"
#include "data/JsonText.h"
#include "data/levels/LevelFileReader.h"
#include "data/levels/LevelValidator.h"
#include "data/levels/LineGeometry.h"

namespace tl {

namespace {

using json = nlohmann::json;

// The level format's fields that a piece may use as they stand.
const std::vector<std::string> kLevelFields = {"line",     "junctions", "speedLimits", "hornZones", "crossings",
                                               "signals",  "aiTrains",  "cameras",     "tunnels",   "weather",
                                               "scenery"};

// A level problem's field, named as the piece names it: the stand-in start platform is not
// the piece's, and its station is "station".
std::string PieceField(const std::string& pieceFieldPath, const std::string& levelField) {
    // In "pieces[2]", "stations[1].stopZone.from" becomes "pieces[2].station.stopZone.from"; 11 is
    // the length of "stations[1]". Fields that ReadPiece fills in itself (the first station,
    // startAt, the level record) are not in the player's file, so their problems are put on
    // "station".
    std::string field = levelField;
    if (field.rfind("stations[1]", 0) == 0) field = "station" + field.substr(11);
    else if (field.rfind("stations", 0) == 0 || field.rfind("startAt", 0) == 0 || field.rfind("level", 0) == 0)
        field = "station";
    return field == "$" ? pieceFieldPath : pieceFieldPath + "." + field;
}

void ReadPiece(ValueReader& reader, const json& v, const std::string& path, EndlessPiece& piece, FileProblems& problems) {
    Fields<ValueReader> f(reader, v, path);
    if (!f.valid()) return;
    f.Optional("name", piece.name);
    f.OptionalKind("effect", {"none", "snow", "rain"}, piece.effect);
    // The piece as a level of its own, so that the level format reads and checks it.
    json level = json::object();
    // A piece has no level record of its own. One stop agrees with the two stations set below,
    // since the first is not counted as a stop.
    level["level"] = {{"_LevelNo", 1}, {"_LevelSec", 1}, {"_LevelStop", 1}, {"_LevelMinRewards", 1}, {"_LevelMaxRewards", 1}};
    level["startAt"] = EndlessFile::kStandInPlatform / 2.0f;
    json standIn = {{"at", EndlessFile::kStandInPlatform / 2.0f}, {"platformLength", EndlessFile::kStandInPlatform}, {"side", "Left"}};
    const json* station = f.Find("station");
    if (!station) {
        reader.Problem(JoinField(path, "station"), "missing");
        return;
    }
    // The order matters: PieceField and the start check in ReadDocument both take index 1 to be
    // the piece's own station.
    level["stations"] = json::array({standIn, *station});
    // A field the piece leaves out is left out of the level too, so the level reader deals with
    // its absence.
    for (const std::string& key : kLevelFields)
        if (const json* field = f.Find(key)) level[key] = *field;
    if (!f.Done()) return;

    LevelFileReader::Result read = LevelFileReader::FromJson(level);
    FileProblems found = read.problems;
    // The validator needs a whole level, so it runs only after a successful read; otherwise the
    // reader's problems stand.
    if (read.ok()) found = LevelValidator::Validate(*read.level);
    for (const FileProblem& p : found) problems.push_back({PieceField(path, p.field), p.reason});
    if (!found.empty() || !read.ok()) return;
    // The level JSON was given no name, so the piece's is copied in after the move.
    piece.level = std::move(*read.level);
    piece.level.name = piece.name;
    const float length = LineGeometry(piece.level.line).length();
    if (length < EndlessFile::kMinPieceLength)
        reader.Problem(JoinField(path, "line"), "a piece must be at least " +
                                                    std::to_string(static_cast<int>(EndlessFile::kMinPieceLength)) + " m long");
}

void ReadDocument(const json& document, EndlessFile& file, FileProblems& problems) {
    ValueReader reader(problems);
    Fields<ValueReader> f(reader, document, "");
    if (!f.valid()) return;
    int format = 1;
    f.Optional("format", format);
    if (format != 1) reader.Problem("format", "only format 1 is known");
    std::string name;
    f.Optional("name", name);
    f.OptionalKind("order", {"Random", "Queue"}, file.order);
    f.Optional("seconds", file.seconds);
    if (file.seconds <= 0) reader.Problem("seconds", "must be more than 0");
    f.Required("startAt", file.startAt);
    const json* pieces = f.Find("pieces");
    // The result is not used here: the pieces are still read, so that one pass reports their
    // problems too.
    f.Done();
    if (!pieces) {
        reader.Problem("pieces", "missing");
        return;
    }
    if (!pieces->is_array()) {
        reader.Expected("pieces", "a list", *pieces);
        return;
    }
    if (pieces->size() > static_cast<std::size_t>(EndlessFile::kMaxPieces)) {
        reader.Problem("pieces", "at most " + std::to_string(EndlessFile::kMaxPieces) + " pieces");
        return;
    }
    for (std::size_t k = 0; k < pieces->size(); ++k) {
        EndlessPiece piece;
        ReadPiece(reader, (*pieces)[k], IndexField("pieces", k), piece, problems);
        // A piece with problems is added as well. That keeps positions in step with the
        // "pieces[k]" names, and a faulty piece does not also set off the "needs at least" problem
        // below.
        file.pieces.push_back(std::move(piece));
    }
    // Random order never repeats either of the two most recent pieces, so it needs a third;
    // and the train starts on the third piece.
    if (file.pieces.size() <= static_cast<std::size_t>(EndlessFile::kStartPiece))
        reader.Problem("pieces", "needs at least " + std::to_string(EndlessFile::kStartPiece + 1) + " pieces");
    else if (problems.empty()) {
        // Indexing is sound only because there are no problems so far: a piece that failed to read
        // keeps an empty list of stations.
        const LevelStation& s = file.pieces[EndlessFile::kStartPiece].level.stations[1];
        // The nearer of the two bounds wins: a stop zone from 150 m limits startAt to 150, one
        // from 420 m leaves the limit at 200.
        const float before = std::min(s.stopZone ? s.stopZone->from : EndlessFile::kGenerateAt, EndlessFile::kGenerateAt);
        if (file.startAt < 0.0f || file.startAt > before)
            reader.Problem("startAt", "must lie on the start piece, before its station's stop zone and " +
                                          std::to_string(static_cast<int>(EndlessFile::kGenerateAt)) + " m from its start");
    }
}

}  // namespace

EndlessFileReader::Result EndlessFileReader::FromText(JsonText text) {
    Result result;
    // A field given twice also stops the file here, even though its document was parsed to the
    // end.
    if (!text.ok()) {
        result.problems = std::move(text.problems);
        return result;
    }
    EndlessFile file;
    ReadDocument(text.document, file, result.problems);
    // Filled only without problems, so that ok() and the list of problems cannot disagree.
    if (result.problems.empty()) result.file = std::move(file);
    return result;
}

EndlessFileReader::Result EndlessFileReader::Parse(std::string_view text) { return FromText(JsonText::Parse(text)); }

// Pieces are written out in full, so the file may be several times a level's size.
EndlessFileReader::Result EndlessFileReader::Load(const std::filesystem::path& file) {
    return FromText(JsonText::Read(file, LevelValidator::kMaxFileBytes * 4));
}

}  // namespace tl
