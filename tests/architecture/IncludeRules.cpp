#include "architecture/IncludeRules.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <tuple>

namespace architecture {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;
    int rank;
};

// The layers, lowest first. A folder may include itself and the folders of a lower rank,
// never a folder of the same or a higher rank. The sub-folders of a folder share its rank
// (platform/render and platform/scene include each other freely).
//
// A new folder under src/ must be placed here (the check fails until it is): give it a rank
// above every folder it includes and below every folder that includes it, opening a new rank
// between two others when none fits. tools/demo shares the app's rank, so it may include
// anything but app, and app never includes it.
constexpr Layer kLayers[] = {
    {"platform", 0},
    {"data", 1},        {"widgets", 1},     {"localization", 1},
    {"core", 2},        {"models", 2},
    {"progress", 3},
    {"services", 4},
    {"race", 5},
    {"world", 6},
    {"train", 7},
    {"camera", 8},
    {"level", 9},       {"menus", 9},
    {"scenes", 10},
    {"app", 11},        {"tools/demo", 11},
};

// The game's own folders: among their classes no include may close a circle.
constexpr std::string_view kGameFolders[] = {"core",  "progress", "services", "localization", "race",
                                             "world", "train",    "camera",   "level",        "menus"};

std::optional<int> RankOf(std::string_view folder) {
    for (const Layer& l : kLayers) {
        if (l.folder == folder) return l.rank;
    }
    return std::nullopt;
}

bool IsGameFolder(std::string_view folder) {
    return std::find(std::begin(kGameFolders), std::end(kGameFolders), folder) != std::end(kGameFolders);
}

bool IsSource(const fs::path& p) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".inl", ".cpp", ".cc"};
    return kExtensions.count(p.extension().string()) > 0;
}

bool IsHeader(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".inl";
}

// "src/level/X.cpp" -> "level"; "tools/demo/X.cpp" -> "tools/demo"; "src/X.cpp" -> "".
std::string FolderOf(const std::string& path) {
    if (path.starts_with("tools/demo/")) return "tools/demo";
    if (!path.starts_with("src/")) return {};
    const std::size_t slash = path.find('/', 4);
    return slash == std::string::npos ? std::string() : path.substr(4, slash - 4);
}

// The class a file belongs to: its path without the extension ("src/level/X.cpp" and
// "src/level/X.h" are both "level/X").
std::string ClassOf(const std::string& path) {
    std::string stem = fs::path(path).replace_extension().generic_string();
    if (stem.starts_with("src/")) stem.erase(0, 4);
    return stem;
}

// The code of one line with comments and quoted text taken out, carrying an open block
// comment over to the next line. Quoted text is kept for include lines, whose file name is
// the quoted text itself.
std::string CodeOf(const std::string& line, bool& inBlockComment) {
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlockComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "/*") == 0) {
            inBlockComment = true;
            ++i;
            continue;
        }
        if (line.compare(i, 2, "//") == 0) break;
        if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i];
            code += quote;
            for (++i; i < line.size() && line[i] != quote; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) code += line[i++];
                code += line[i];
            }
            if (i < line.size()) code += quote;
            continue;
        }
        code += line[i];
    }
    return code;
}

struct Include {
    int line;
    std::string written;  // as the file spells it
    std::string target;   // the file it names, relative to the root; empty when there is none
};

struct SourceFile {
    std::string path;    // relative to the root
    std::string folder;  // FolderOf(path)
    std::vector<Include> includes;
};

// The file a quoted include names: the including file's own folder first, then the include
// roots the build gives that file (src/ for everyone, and tools/ for the demo scenes).
std::string Resolve(const fs::path& root, const std::string& from, const std::string& written) {
    std::vector<fs::path> bases = {(root / from).parent_path(), root / "src"};
    if (from.starts_with("tools/")) bases.push_back(root / "tools");
    for (const fs::path& base : bases) {
        const fs::path candidate = (base / written).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_relative(root).generic_string();
    }
    return {};
}

std::vector<SourceFile> ReadTree(const fs::path& root) {
    std::vector<SourceFile> files;
    for (const char* top : {"src", "tools/demo"}) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            SourceFile f;
            f.path = entry.path().lexically_relative(root).generic_string();
            f.folder = FolderOf(f.path);
            files.push_back(std::move(f));
        }
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });

    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (SourceFile& f : files) {
        std::ifstream in(root / f.path);
        std::string line;
        bool inBlockComment = false;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string code = CodeOf(line, inBlockComment);
            std::smatch m;
            if (code.find("include") == std::string::npos || !std::regex_search(code, m, kInclude)) continue;
            f.includes.push_back({n, m[1].str(), Resolve(root, f.path, m[1].str())});
        }
    }
    return files;
}

// A folder counts once it holds a source file: an empty folder left behind by a move is no
// layer of the game.
void CheckFolders(const std::vector<SourceFile>& files, std::vector<Violation>& out) {
    std::set<std::string> reported;
    for (const SourceFile& f : files) {
        if (f.folder.empty()) {
            out.push_back({Rule::UnplacedFolder, f.path, 0, "the file lies in no layer folder; move it into one"});
        } else if (!RankOf(f.folder) && reported.insert(f.folder).second) {
            out.push_back({Rule::UnplacedFolder, "src/" + f.folder, 0,
                           "the folder has no layer: give it a rank in the layer table of "
                           "tests/architecture/IncludeRules.cpp"});
        }
    }
}

void CheckLayers(const std::vector<SourceFile>& files, std::vector<Violation>& out) {
    for (const SourceFile& f : files) {
        const std::optional<int> from = RankOf(f.folder);
        for (const Include& inc : f.includes) {
            if (inc.target.empty()) {
                out.push_back({Rule::MissingFile, f.path, inc.line,
                               "\"" + inc.written + "\" names no file (a typo or a stale path)"});
                continue;
            }
            if (!from) continue;  // the folder itself is reported
            const std::string folder = FolderOf(inc.target);
            if (folder == f.folder) continue;
            const std::optional<int> to = RankOf(folder);
            if (folder.empty()) {
                out.push_back({Rule::UpwardInclude, f.path, inc.line,
                               "\"" + inc.written + "\" lies outside the layer folders (" + inc.target + ")"});
            } else if (to && *to >= *from) {
                out.push_back({Rule::UpwardInclude, f.path, inc.line,
                               "\"" + inc.written + "\": " + f.folder + " (rank " + std::to_string(*from) +
                                   ") may include only folders of a lower rank, and " + folder + " has rank " +
                                   std::to_string(*to)});
            }
        }
    }
}

struct Witness {
    std::string file;
    int line;
    std::string written;
};

// One node per class. A source file without a header of its own that carries on a class of
// its folder (GamePlayManagerStations.cpp includes GamePlayManager.h) is part of that class:
// an include it makes is the class's include.
std::map<std::string, std::string> NodesOf(const std::vector<SourceFile>& files) {
    std::set<std::string> headerClasses;
    for (const SourceFile& f : files) {
        if (IsHeader(f.path)) headerClasses.insert(ClassOf(f.path));
    }
    std::map<std::string, std::string> node;
    for (const SourceFile& f : files) {
        std::string cls = ClassOf(f.path);
        if (!IsHeader(f.path) && !headerClasses.count(cls)) {
            const std::string dir = fs::path(f.path).parent_path().generic_string();
            std::string owner;
            for (const Include& inc : f.includes) {
                if (inc.target.empty() || !IsHeader(inc.target)) continue;
                if (fs::path(inc.target).parent_path().generic_string() != dir) continue;
                const std::string candidate = ClassOf(inc.target);
                if (cls.size() > candidate.size() && cls.starts_with(candidate) && candidate.size() > owner.size()) {
                    owner = candidate;
                }
            }
            if (!owner.empty()) cls = owner;
        }
        node[f.path] = cls;
    }
    return node;
}

// Strongly connected parts of the graph with more than one node (Tarjan), each sorted.
std::vector<std::vector<std::string>> Knots(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> knots;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = edges.find(v); it != edges.end()) {
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() > 1) {
            std::sort(part.begin(), part.end());
            knots.push_back(std::move(part));
        }
    };
    for (const auto& [v, out] : edges) {
        if (!index.count(v)) visit(v);
    }
    std::sort(knots.begin(), knots.end());
    return knots;
}

// The shortest circle from `start` back to itself inside `members`.
std::vector<std::string> ShortestCircle(const std::string& start, const std::set<std::string>& members,
                                        const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, std::string> cameFrom;
    std::deque<std::string> queue = {start};
    while (!queue.empty()) {
        const std::string v = queue.front();
        queue.pop_front();
        auto it = edges.find(v);
        if (it == edges.end()) continue;
        for (const std::string& w : it->second) {
            if (!members.count(w)) continue;
            if (w == start) {
                std::vector<std::string> circle = {start};
                for (std::string at = v; at != start; at = cameFrom[at]) circle.insert(circle.begin() + 1, at);
                circle.push_back(start);
                return circle;
            }
            if (cameFrom.count(w)) continue;
            cameFrom[w] = v;
            queue.push_back(w);
        }
    }
    return {};
}

void CheckCycles(const std::vector<SourceFile>& files, std::vector<Violation>& out) {
    const std::map<std::string, std::string> node = NodesOf(files);
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, Witness> witness;
    for (const SourceFile& f : files) {
        if (!IsGameFolder(f.folder)) continue;
        const std::string& from = node.at(f.path);
        for (const Include& inc : f.includes) {
            if (inc.target.empty() || !IsGameFolder(FolderOf(inc.target))) continue;
            const auto target = node.find(inc.target);
            if (target == node.end() || target->second == from) continue;
            const std::string& to = target->second;
            edges[from].insert(to);
            witness.emplace(std::make_pair(from, to), Witness{f.path, inc.line, inc.written});
        }
    }
    for (const std::vector<std::string>& knot : Knots(edges)) {
        const std::set<std::string> members(knot.begin(), knot.end());
        const std::vector<std::string> circle = ShortestCircle(knot.front(), members, edges);
        std::string message;
        for (std::size_t i = 0; i < circle.size(); ++i) message += (i ? " -> " : "") + circle[i];
        message += " (";
        for (std::size_t i = 0; i + 1 < circle.size(); ++i) {
            const Witness& w = witness.at({circle[i], circle[i + 1]});
            message += (i ? "; " : "") + w.file + ":" + std::to_string(w.line) + " includes \"" + w.written + "\"";
        }
        message += ")";
        if (knot.size() + 1 > circle.size()) {
            message += "; it is one of the circles among " + std::to_string(knot.size()) +
                       " classes that all reach each other:";
            for (const std::string& m : knot) message += " " + m;
        }
        const Witness& first = witness.at({circle[0], circle[1]});
        out.push_back({Rule::Cycle, first.file, first.line, message});
    }
}

}  // namespace

const char* RuleName(Rule rule) {
    switch (rule) {
        case Rule::UpwardInclude: return "upward include";
        case Rule::UnplacedFolder: return "folder without a layer";
        case Rule::MissingFile: return "include of a missing file";
        case Rule::Cycle: return "include cycle";
    }
    return "?";
}

std::string Describe(const Violation& v) {
    std::string where = v.file;
    if (v.line > 0) where += ":" + std::to_string(v.line);
    return where + ": " + RuleName(v.rule) + ": " + v.message;
}

std::vector<Violation> CheckIncludes(const std::filesystem::path& root) {
    fs::path base = fs::absolute(root).lexically_normal();
    if (base.filename().empty()) base = base.parent_path();  // a trailing separator
    const std::vector<SourceFile> files = ReadTree(base);
    std::vector<Violation> out;
    CheckFolders(files, out);
    CheckLayers(files, out);
    CheckCycles(files, out);
    std::sort(out.begin(), out.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.rule, a.file, a.line, a.message) < std::tie(b.rule, b.file, b.line, b.message);
    });
    return out;
}

}  // namespace architecture
