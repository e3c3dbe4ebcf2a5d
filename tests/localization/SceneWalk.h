#pragma once

// Every scene of the game loaded in turn through the automation driver, with the labels each
// one holds (shown, or waiting on a hidden pop-up), as the "texts" command answers them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"

namespace scene_walk {

using Json = nlohmann::json;

struct Scene {
    std::string name;
    Json texts;  // the "texts" answer's list
};

inline const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names = {"TitlePage", "GameUI", "TrainSelectionPage", "LevelSelectionPage",
                                                   "LoadingPage", "Level1", "Endless", "Multiplayer_Scenes"};
    return names;
}

// `first` runs before the walk (choosing a language); its answers must all be ok.
inline std::vector<Scene> Walk(const std::filesystem::path& data, const std::vector<Json>& first = {}) {
    std::vector<Json> commands = first;
    for (const auto& scene : SceneNames()) {
        commands.push_back({{"cmd", "load"}, {"scene", scene}});
        commands.push_back({{"cmd", "step"}, {"frames", 10}});
        commands.push_back({{"cmd", "texts"}, {"all", true}});
    }
    const auto answers = app_test::Drive(data, {}, commands);
    std::vector<Scene> scenes;
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(answers[i]["ok"], true) << answers[i].dump();
    for (std::size_t s = 0; s < SceneNames().size(); ++s) {
        const Json& loaded = answers[first.size() + 3 * s];
        const Json& texts = answers[first.size() + 3 * s + 2];
        EXPECT_EQ(loaded["ok"], true) << SceneNames()[s] << ": " << loaded.dump();
        EXPECT_EQ(texts["ok"], true) << SceneNames()[s] << ": " << texts.dump();
        EXPECT_FALSE(texts["texts"].empty()) << SceneNames()[s];
        scenes.push_back({SceneNames()[s], texts["texts"]});
    }
    return scenes;
}

}  // namespace scene_walk
