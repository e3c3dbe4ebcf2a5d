/*
 * Supplies a simple "GameUI" scene with a title, a note and a Play button that loads the current
 * level. Registration only stores Build under that name; the objects are made when Build runs.
 */
#include "menus/PlaceholderMenuScene.h"

#include <string>

#include "core/GlobalVariables.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace {

class PlaceholderMenu : public tl::Component {
public:
    // Marks the menu as the current scene, which is why Build puts this component on the canvas.
    void Start() override { GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu; }

    static void Play() {
        const std::string level = GlobalVariables::LevelSceneName(GlobalVariables::iCurrentLevel);
        // Checked first, so an unknown level leaves the player on this menu with a warning in the
        // log.
        if (tl::SceneManager::Has(level)) tl::SceneManager::LoadScene(level);
        else tl::Log::Warning("PlaceholderMenu: no scene named " + level);
    }
};

void Build() {
    tl::GameObject* canvas = tl::UiFactory::CreateCanvas("MenuCanvas", 0, glm::vec2(1920.0f, 1080.0f), 0.0f);
    canvas->AddComponent<PlaceholderMenu>();
    auto* title = tl::UiFactory::CreateText("Title", canvas, "TRACKLINE", {0, 200}, {1200, 160}, 110)->GetComponent<tl::Text>();
    title->color = tl::Color::white();
    tl::UiFactory::CreateText("Note", canvas, "The menus are on their way.", {0, 60}, {1200, 80}, 44);
    tl::GameObject* play = tl::UiFactory::CreateButton("Play", canvas, "PLAY", {0, -120}, {360, 120});
    // Play is static, so the listener captures nothing and depends on no component's lifetime.
    play->GetComponent<tl::Button>()->onClick.AddListener([](const std::string&) { PlaceholderMenu::Play(); });
}

}  // namespace

void RegisterPlaceholderMenuScene() {
    // An existing "GameUI" wins, so a full menu must be registered before this call; a repeated
    // call changes nothing.
    if (tl::SceneManager::Has("GameUI")) return;
    tl::SceneManager::Register("GameUI", Build);
}
