/*
 * Keeps the loaded themes in one process-wide map from name to theme, which loading fills and
 * lookups read. Load and LoadAndReport share a single walk over the folders and differ in where
 * refusals go: the log, or the caller's streams with a count. Themes are handed out as shared
 * pointers to constant data, so one in use outlives a reload or a Clear.
 */
#include "data/themes/ThemeCatalog.h"

#include <map>
#include <ostream>

#include "data/JsonText.h"
#include "data/themes/ThemeFileReader.h"
#include "platform/scene/Log.h"

namespace tl {

namespace {

// The file is kept beside the theme so that a replacement can say which file it displaces.
struct Loaded {
    std::filesystem::path file;
    std::shared_ptr<const ThemeFile> theme;
};

// The transparent comparison lets Find look up a string_view without building a string. The map is
// made on first use, so it does not depend on the order in which globals start up.
std::map<std::string, Loaded, std::less<>>& Themes() {
    static std::map<std::string, Loaded, std::less<>> themes;
    return themes;
}

}  // namespace

namespace {

// Reads the folders into the catalog; says what it refused through the two callbacks.
// Answers how many files were read.
template <class MissingFolder, class Refused>
int LoadFolders(const std::vector<std::filesystem::path>& folders, MissingFolder missingFolder, Refused refused) {
    auto& themes = Themes();
    // Emptied before reading, so themes from an earlier load do not linger, even if the new
    // folders yield none.
    themes.clear();
    int files = 0;
    for (const auto& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            missingFolder(folder);
            continue;
        }
        for (const auto& file : ListJsonFiles(folder)) {
            ++files;
            ThemeFileReader::Result result = ThemeFileReader::Load(file);
            // Leaves before the map is touched, so a refused file does not disturb a theme of the
            // same name read earlier in this load.
            if (!result.ok()) {
                refused(file, result.problems);
                continue;
            }
            // A copy, because the theme it comes from is moved away below while the name still
            // serves as the key.
            const std::string name = result.theme->name;
            auto it = themes.find(name);
            // Must come before the assignment, which overwrites the old file's path.
            if (it != themes.end()) Log::Info("Theme " + name + ": " + file.string() + " replaces " + it->second.file.string());
            themes[name] = Loaded{file, std::make_shared<const ThemeFile>(std::move(*result.theme))};
        }
    }
    return files;
}

}  // namespace

void ThemeCatalog::Load(const std::vector<std::filesystem::path>& folders) {
    LoadFolders(
        folders, [](const std::filesystem::path& folder) { Log::Warning("Theme folder " + folder.string() + " does not exist"); },
        [](const std::filesystem::path& file, const FileProblems& problems) {
            for (const FileProblem& p : problems) Log::Error(p.Format(file.string()));
            Log::Error(file.string() + ": theme refused");
        });
    Log::Info("Themes: " + std::to_string(Themes().size()));
}

int ThemeCatalog::LoadAndReport(const std::vector<std::filesystem::path>& folders, std::ostream& out, std::ostream& err) {
    int refused = 0;
    // The count of files leaves out missing folders, while `refused` includes them: one missing
    // folder and three files, one of them bad, reports 3 checked and 2 refused. A result of 0
    // means nothing was refused.
    const int files = LoadFolders(
        folders,
        [&](const std::filesystem::path& folder) {
            out << folder.string() << ": $: no such folder\n";
            ++refused;
        },
        [&](const std::filesystem::path& file, const FileProblems& problems) {
            for (const FileProblem& p : problems) out << p.Format(file.string()) << "\n";
            ++refused;
        });
    err << files << " theme file" << (files == 1 ? "" : "s") << " checked, " << refused << " refused\n";
    return refused;
}

void ThemeCatalog::Clear() { Themes().clear(); }

std::shared_ptr<const ThemeFile> ThemeCatalog::Find(std::string_view name) {
    const auto& themes = Themes();
    auto it = themes.find(name);
    // Shares ownership with the catalog, so the caller may keep the theme after the catalog drops
    // it.
    return it == themes.end() ? nullptr : it->second.theme;
}

std::vector<std::string> ThemeCatalog::Names() {
    std::vector<std::string> out;
    // The map is ordered by name, so the list comes out sorted without further work.
    for (const auto& [name, loaded] : Themes()) out.push_back(name);
    return out;
}

}  // namespace tl
