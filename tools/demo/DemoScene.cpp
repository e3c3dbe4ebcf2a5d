/*
 * Registers two scene builders and the inspector paths for the demo's objects. The paths look
 * their object up when asked instead of holding a pointer, so they can be registered before a
 * scene is built.
 */
#include "demo/DemoScene.h"

#include "demo/DemoController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameDataHandler.h"
#include "progress/GameManager.h"

namespace tl {

void RegisterDemoScene() {
    SceneManager::Register("Demo", [] {
        // The first scene of a run brings up the player's progress, which then survives loads.
        GameManager::EnsureCreated();
        GameDataHandler::EnsureCreated();
        GameObject::Create("DemoController")->AddComponent<DemoController>();
        auto* spinner = GameObject::Create("Spinner");
        spinner->transform().SetPosition({0.0f, 1.0f, 5.0f});
    });
    // Brings up no progress objects itself, unlike "Demo".
    SceneManager::Register("DemoQuiet", [] { GameObject::Create("Idle"); });
    Inspector::BindVia<int>("DemoController.frames", [] {
        DemoController* d = DemoController::Instance();
        return d ? &d->frames : nullptr;
    });
    Inspector::BindVia<int>("DemoController.ticks", [] {
        DemoController* d = DemoController::Instance();
        return d ? &d->ticks : nullptr;
    });
    // The angle is computed from the transform and has no field to point at, so this path returns
    // a JSON value and throws when the object is absent.
    Inspector::Register("Spinner.rotationY", [] {
        GameObject* s = GameObject::Find("Spinner");
        if (!s) throw Inspector::NoValue("no Spinner in this scene");
        return nlohmann::json(s->transform().eulerAngles().y);
    });
}

}  // namespace tl
