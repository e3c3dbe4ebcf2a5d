#include "scenes/trains/TrainTemplates.h"

#include <memory>
#include <system_error>

#include "scenes/trains/TrainBuilder.h"
#include "data/trains/TrainDescription.h"
#include "platform/scene/Templates.h"
#include "train/TrainManager.h"

std::filesystem::path DefaultTrainsFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets" / "trains", ec)) return dir / "assets" / "trains";
            if (dir == dir.root_path()) break;
        }
    }
    return std::filesystem::path("assets") / "trains";
}

void RegisterTrainTemplates() { RegisterTrainTemplates(DefaultTrainsFolder()); }

void RegisterTrainTemplates(const std::filesystem::path& trainsFolder) {
    for (int i = 0; i < TrainManager::kTrainCount; ++i) {
        const std::string name = TrainManager::TemplateName(i);
        // Read once, when registering: building a train then costs no file access.
        auto description = std::make_shared<const TrainDescription>(
            TrainDescription::Read(trainsFolder / (name + ".json"), name));
        tl::Templates::Register(name, [description](tl::GameObject* parent) { return BuildTrain(*description, parent); });
    }
}
