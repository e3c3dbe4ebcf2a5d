#pragma once

#include <string>

#include "platform/scene/Component.h"

// What a level button knows of its level, for the details pop-up. `available` is false for a
// level the game cannot build yet: its button says "coming soon" and it cannot be started.
class LevelDetailsInLevelSelection : public tl::Component {
public:
    int mi_StopsCount = 0;
    int mi_TimerCountinSec = 0;
    int mi_XPTotal = 0;
    bool available = false;
    // The picture of the level's theme; empty when the level has none.
    std::string themePicture;
    // The theme picture the level file asks for by the theme table's index (0 to 9), or -1:
    // it then shows its theme's own picture.
    int themePictureIndex = -1;
    // The level's name from its file, shown in the details pop-up; empty when it has none.
    std::string levelName;
};
