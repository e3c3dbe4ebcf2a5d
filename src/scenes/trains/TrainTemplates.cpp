/*
 * Turns the train description files of a folder into stored templates, each paired with a function
 * that builds its train on demand. Registration also fills a registry keyed by template name,
 * which TrainDescriptionOf consults first; only a name not found there makes it read the file from
 * the default folder. Registry and template share one immutable description, so a lookup and a
 * build work from the same figures.
 */
#include "scenes/trains/TrainTemplates.h"

#include <map>
#include <memory>
#include <system_error>

#include "scenes/trains/TrainBuilder.h"
#include "data/trains/TrainDescription.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "platform/storage/Assets.h"
#include "train/TrainManager.h"

namespace {

std::filesystem::path TemplateFile(const std::filesystem::path& folder, int index) {
    return folder / (TrainManager::TemplateName(index) + ".json");
}

// The descriptions the templates were registered with, for screens that show a train's
// figures without building it.
std::map<std::string, std::shared_ptr<const TrainDescription>>& Registered() {
    static std::map<std::string, std::shared_ptr<const TrainDescription>> registered;
    return registered;
}

}  // namespace

TrainDescription TrainDescriptionOf(int index) {
    const std::string name = TrainManager::TemplateName(index);
    if (auto it = Registered().find(name); it != Registered().end()) return *it->second;
    return TrainDescription::Read(TemplateFile(DefaultTrainsFolder(), index), name);
}

std::filesystem::path DefaultTrainsFolder() { return tl::Assets::Folder() / "trains"; }

void RegisterTrainTemplates() { RegisterTrainTemplates(DefaultTrainsFolder()); }

std::vector<std::string> MissingTrainTemplates(const std::filesystem::path& trainsFolder) {
    std::vector<std::string> missing;
    for (int i = 0; i < TrainManager::kTrainCount; ++i) {
        std::error_code ec;
        const auto file = TemplateFile(trainsFolder, i);
        // With an error code passed in, a check that fails returns false instead of throwing, so a
        // file that cannot be examined is listed as missing too.
        if (!std::filesystem::is_regular_file(file, ec)) missing.push_back(file.filename().string());
    }
    return missing;
}

void RegisterTrainTemplates(const std::filesystem::path& trainsFolder) {
    for (int i = 0; i < TrainManager::kTrainCount; ++i) {
        const std::string name = TrainManager::TemplateName(i);
        const auto file = TemplateFile(trainsFolder, i);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            tl::Log::Error("Train template " + name + " is missing: no file " + file.string() +
                           "; the game's assets are incomplete");
            continue;
        }
        // Read once, when registering: building a train then costs no file access.
        auto description = std::make_shared<const TrainDescription>(TrainDescription::Read(file, name));
        Registered()[name] = description;
        // The function holds its own share of the description, which therefore stays alive after
        // this loop pass and after a later registration replaces the registry entry.
        tl::Templates::Register(name, [description](tl::GameObject* parent) { return BuildTrain(*description, parent); });
    }
}
