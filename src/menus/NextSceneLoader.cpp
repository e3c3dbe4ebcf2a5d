/*
 * Loads the scene named in NextScene as soon as it starts.
 */
#include "menus/NextSceneLoader.h"

#include "platform/scene/SceneManager.h"

void NextSceneLoader::Start() { tl::SceneManager::LoadScene(NextScene); }
