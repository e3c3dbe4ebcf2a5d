#pragma once

#include <filesystem>

#include "data/endless/EndlessFile.h"

namespace tl {

class GameObject;

// Builds the endless scene: the level's own components, interface, train start and camera as
// a level scene has them, and each piece of the endless line under a root of its own, laid
// from the world's origin with the level scene builder's steps. The pattern manager parks
// every piece but the start piece at its first tick and moves them in front of the train as
// it goes.
class EndlessSceneBuilder {
public:
    static constexpr const char* kSceneName = "Endless";

    static void Build(const EndlessFile& file);

private:
    static GameObject* BuildPiece(const EndlessPiece& piece, int index);
};

// Reads `folder`/Endless.json and registers the endless scene when the file is valid; the
// log says why when it is not.
void RegisterEndlessScene(const std::filesystem::path& folder);

}  // namespace tl
