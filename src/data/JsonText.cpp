/*
 * Turns the text of a JSON file into a document and a list of problems, each tied to a field path
 * or to "$". Read checks the file's size and passes its text to Parse, which runs nlohmann's
 * parser with a Tracker as callback. The Tracker keeps a stack of the open objects and lists, and
 * writes into the same JsonText that Parse returns. When the parser throws, Parse puts a single
 * problem and a null document in place of what was gathered.
 */
#include "data/JsonText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace tl {

namespace {

using nlohmann::json;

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

// Follows the parser through the document, so that a problem it meets can name its field.
class Tracker {
public:
    explicit Tracker(JsonText& out) : out_(out) {}

    bool Event(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // Current() is taken before the push, so it is the new container's own path: in
                // item 2 of "stations", the key "stopZone" opens a frame with the path
                // "stations[2].stopZone".
                stack_.push_back({event == json::parse_event_t::object_start, Current(), {}, 0, {}});
                break;
            case json::parse_event_t::key: {
                Frame& f = stack_.back();
                f.key = parsed.get<std::string>();
                // Each object has its own set, so the same key in two objects is no duplicate. A
                // repeat adds one entry to both lists, which keeps their sizes equal for parsed().
                if (!f.keys.insert(f.key).second) {
                    out_.duplicates.push_back(JoinField(f.path, f.key));
                    out_.problems.push_back({out_.duplicates.back(), "duplicate field"});
                }
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                stack_.pop_back();
                // The container just closed may itself be an item of a list, so the parent's index
                // moves on.
                Next();
                break;
            case json::parse_event_t::value:
                Next();
                break;
        }
        return true;
    }

    // The field the parser is in: the last key of an object, the next item of a list.
    std::string Current() const {
        if (stack_.empty()) return "";
        const Frame& f = stack_.back();
        return f.object ? JoinField(f.path, f.key) : IndexField(f.path, f.items);
    }

private:
    void Next() {
        if (!stack_.empty() && !stack_.back().object) ++stack_.back().items;
    }
    struct Frame {
        bool object;
        std::string path;
        std::string key;
        std::size_t items;
        std::set<std::string, std::less<>> keys;
    };
    JsonText& out_;
    std::vector<Frame> stack_;
};

}  // namespace

std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, not an exception. The extension's case
    // matters: ".JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string JoinField(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string IndexField(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

JsonText JsonText::Parse(std::string_view text) {
    JsonText out;
    // Stands outside the try because the out_of_range handler still asks it for the field.
    Tracker tracker(out);
    try {
        out.document = json::parse(
            text.begin(), text.end(), [&tracker](int, json::parse_event_t event, json& parsed) { return tracker.Event(event, parsed); });
    } catch (const json::parse_error& e) {
        // nlohmann's own message repeats the position as a byte count; players' editors count
        // lines and columns.
        const std::string what = e.what();
        const auto colon = what.rfind(": ");
        const std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        // One duplicate left here would match the one problem in number, and parsed() would be
        // true for text that failed.
        out.duplicates.clear();
        // nlohmann counts bytes from 1, so the offset is one less; the test for 0 keeps the
        // unsigned value from wrapping.
        out.problems = {{"$", "not valid JSON at " + WhereInText(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + detail}};
        out.document = nullptr;
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds (1e400): the parser stops at it.
        out.duplicates.clear();
        out.problems = {{ShownField(tracker.Current()), "number out of range"}};
        out.document = nullptr;
    } catch (const json::exception& e) {
        out.duplicates.clear();
        out.problems = {{"$", std::string("cannot be read as JSON: ") + e.what()}};
        out.document = nullptr;
    }
    return out;
}

JsonText JsonText::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    JsonText out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.problems.push_back({"$", std::string("cannot be read: ") + std::strerror(errno)});
        return out;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > maxBytes) {
        out.problems.push_back({"$", "the file is too large (" + std::to_string(size) + " bytes; at most " +
                                         std::to_string(maxBytes) + ")"});
        return out;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

}  // namespace tl
