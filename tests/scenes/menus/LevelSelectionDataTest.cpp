// Level selection learns each level from its file: a level file added to a level folder shows
// in the strip with its stops, time limit, name and theme picture, without a change to the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "menus/LevelDetailsInLevelSelection.h"
#include "menus/LevelSelectionHandler.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MenuSceneFixture.h"
#include "support/TempFolder.h"

namespace {

using tl::PlayerPrefs;

class LevelSelectionDataTest : public MenuSceneTest {
protected:
    // Level `number` made from the small completable fixture, in a level folder of its own.
    void AddLevel(int number, const std::string& name, std::optional<int> picture, const std::string& theme) {
        nlohmann::json level = nlohmann::json::parse(
            std::ifstream(std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "levels-completable" / "completable.json"));
        level["level"]["_LevelNo"] = number;
        level["level"]["_LevelSec"] = 245;
        level["name"] = name;
        level["scenery"]["theme"] = theme;
        if (picture) level["scenery"]["picture"] = *picture;
        std::ofstream(folder / ("Level" + std::to_string(number) + ".json")) << level.dump();
    }
    // The levels of the folder leave with the test; the next one registers the game's own again.
    void TearDown() override {
        for (int n = 2; n <= 30; ++n) tl::SceneManager::Unregister("Level" + std::to_string(n));
        MenuSceneTest::TearDown();
    }
    const LevelDetailsInLevelSelection* Details(int level) {
        const tl::GameObject* button = tl::GameObject::Find("Level" + std::to_string(level));
        return button ? button->GetComponent<LevelDetailsInLevelSelection>() : nullptr;
    }
    test_support::TempFolder folder{"trackline-selection-levels"};
};

TEST_F(LevelSelectionDataTest, ANewLevelFileShowsWithItsOwnFigures) {
    AddLevel(2, "Harbour Run", 6, "plains");  // the coast's picture on a plains level
    AddLevel(3, "Pine Hollow", std::nullopt, "forest");
    // The game's folder holds only the first level here, so that level 4 has no file whatever
    // the career ships.
    const std::filesystem::path game = folder.path() / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy_file(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels" / "Level1.json", game / "Level1.json");
    for (int n = 2; n <= 30; ++n) tl::SceneManager::Unregister("Level" + std::to_string(n));
    tl::RegisterLevelScenes(game, {folder.path()});
    PlayerPrefs::SetInt("UnloackedLevelsCount", 4);
    PlayerPrefs::SetInt("OpenedLevelGate", 1);
    Load("LevelSelectionPage");

    struct Case {
        int level;
        bool available;
        int stops, seconds;
        const char* name;
        const char* picture;  // part of the theme picture's file name
    };
    const Case cases[] = {
        {1, true, 2, 360, "Maple Valley", "plains.png"},
        {2, true, 1, 245, "Harbour Run", "coast.png"},
        {3, true, 1, 245, "Pine Hollow", "forest.png"},
        {4, false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelDetailsInLevelSelection* d = Details(c.level);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->available, c.available);
        EXPECT_EQ(ChildActive("Level" + std::to_string(c.level), "ComingSoon"), !c.available);
        if (!c.available) continue;
        EXPECT_EQ(d->mi_StopsCount, c.stops);
        EXPECT_EQ(d->mi_TimerCountinSec, c.seconds);
        EXPECT_EQ(d->levelName, c.name);
    }

    // The details pop-up of each level shows them.
    for (const Case& c : cases) {
        if (!c.available) continue;
        SCOPED_TRACE(c.level);
        Load("LevelSelectionPage");
        Ok({{"cmd", "click"}, {"name", "Level" + std::to_string(c.level)}});
        Ok({{"cmd", "wait"}, {"for", {{"text", "StopsText"}, {"equals", std::to_string(c.stops)}}}, {"timeout", 3}});
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "LevelName"}})["text"], c.name);
        EXPECT_EQ(Ask({{"cmd", "find"}, {"name", "TimerText"}})["text"], c.seconds == 360 ? "06:00" : "04:05");
        EXPECT_NE(LevelSelectionHandler::Instance()->ThemeSelected->sprite.find(c.picture), std::string::npos)
            << LevelSelectionHandler::Instance()->ThemeSelected->sprite;
    }
}

}  // namespace
