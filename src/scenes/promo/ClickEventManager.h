#pragma once

#include <string>

namespace tl {
class GameObject;
}

// Routes the name of a clicked control to the page that answers it: the level selection page
// or the level controller, by the kind of scene showing. The more-games controls answer
// themselves and are never routed.
class ClickEventManager {
public:
    static void CheckGUIClick(const std::string& clickedGUI, tl::GameObject* _obj);
    // Without the control there is nothing to route.
    static void CheckGUIClick(const std::string& clickedGUI);
};
