#pragma once

#include <string>

namespace tl {

class GameObject;

// Where a level scene's buttons go when pressed. Every button passes its own name to the
// level's dispatchers, which tell the buttons apart by it: the level-scene dispatcher
// (LevelEnabler) takes the tutorial-complete pop-up's "tutorialContinue", the level
// controller (GamePlayManager) every other name; the exit pop-up's buttons call the
// controller's exit operations directly.
class LevelButtons {
public:
    static void Route(const std::string& name);
    // Makes the object's button report its clicks to Route.
    static void Bind(GameObject* button);
};

}  // namespace tl
