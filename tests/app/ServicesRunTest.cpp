// The services object in the real program: whatever scene a run opens with, the facade is
// there from the first frame and stays through every scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DrivenRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

using app_test::Drive;

Json Find(const std::string& name) { return {{"cmd", "find"}, {"name", name}}; }
Json Load(const std::string& scene) { return {{"cmd", "load"}, {"scene", scene}}; }

TEST(ServicesRun, TheServicesObjectIsThereInEveryRunAndSurvivesSceneLoads) {
    // The first scene of the run, then a scene loaded from there.
    const std::vector<std::pair<std::string, std::string>> runs{
        {"", "GameUI"}, {"GameUI", "Level1"}, {"Level1", "GameUI"}, {"TrainSelectionPage", "LevelSelectionPage"}};
    for (const auto& [first, next] : runs) {
        SCOPED_TRACE(first.empty() ? "default first scene" : first);
        test_support::TempFolder data("trackline-services-run");
        std::vector<std::string> args;
        if (!first.empty()) args = {"--scene", first};
        const std::vector<Json> answers = Drive(data.path(), args,
                                                {
                                                    Find("PluginManager"),  // 0
                                                    Load(next),             // 1
                                                    {{"cmd", "step"}, {"frames", 2}},
                                                    Find("PluginManager"),  // 3
                                                });
        EXPECT_EQ(answers[0]["found"], true) << answers[0].dump();
        EXPECT_EQ(answers[0]["active"], true);
        EXPECT_EQ(answers[1]["ok"], true) << answers[1].dump();
        EXPECT_EQ(answers[3]["found"], true) << "after loading " << next;
        EXPECT_EQ(answers[3]["active"], true);
    }
}

}  // namespace
