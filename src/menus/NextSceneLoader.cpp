#include "menus/NextSceneLoader.h"

#include "platform/scene/SceneManager.h"

// A pass-through scene steps aside when something has already asked for another scene in
// this frame (the automation driver's `load`, a tool), instead of overriding it.
void NextSceneLoader::Start() {
    if (!tl::SceneManager::loadPending()) tl::SceneManager::LoadScene(NextScene);
}
