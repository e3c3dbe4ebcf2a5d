#pragma once

#include <functional>
#include <string>

namespace tl {
class Component;
}

// What every menu button does before its action: the click sound, then the action once the
// menu's navigation time (UIHandler::navigationTime) has passed, so the sound is heard
// before the page changes under the finger.
class MenuNavigation {
public:
    MenuNavigation() = delete;

    // The click sound now, `action` after the navigation time. The action is a delayed call
    // of `owner`: it still runs when the owner's page is hidden meanwhile, and never after the
    // owner is gone (a scene load takes it down).
    static void AfterClick(tl::Component& owner, const std::string& name, std::function<void()> action);
    // Loads `scene` after `seconds` of game time, as a delayed call of `owner`, with the log
    // line "Menu: loading <scene>". An unknown scene is said in the log and nothing else happens.
    static void LoadSceneAfter(tl::Component& owner, float seconds, const std::string& scene);
    // The navigation time of the live menu, or a short standard one without it.
    static float NavigationTime();

    static constexpr float kStandardNavigationTime = 0.15f;
};
