#pragma once

#include <string>

namespace tl {

// Pictures of the offered trains for the menus, drawn from the trains' own models: the first
// time a train's picture is asked for in a run, the train is built on its own, lit, and drawn
// offscreen, and the picture kept as a PNG in the data folder ("pictures/"). Without a renderer
// (headless runs) there is nothing to draw with, and the answer is empty: the menus then show
// the train's title alone.
class TrainPictures {
public:
    TrainPictures() = delete;
    // A sprite name ("file://...") for the picture of train `index`, or empty.
    static std::string Get(int index);
};

}  // namespace tl
