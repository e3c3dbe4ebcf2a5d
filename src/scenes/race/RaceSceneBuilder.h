#pragma once

#include <filesystem>

namespace tl {

class LevelSceneBuilder;

// Adds to a level scene what makes it the race: the opponent's track beside the line with its
// start point, the race signals of both tracks, the finish across both, the race controller
// with the opponent's models, and the search and countdown overlay. The level scene builder
// calls it for a file with a race section, after the level's own objects.
class RaceSceneBuilder {
public:
    static void AddRace(LevelSceneBuilder& level);
};

// Reads `folder`/Multiplayer_Scenes.json and registers the race scene when the file is valid;
// the log says why when it is not.
void RegisterRaceScene(const std::filesystem::path& folder);

}  // namespace tl
