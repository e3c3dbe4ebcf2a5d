/*
 * Waits in a coroutine begun at Start, so the title scene keeps running meanwhile.
 */
#include "menus/TitlePageHandler.h"

#include "platform/scene/SceneManager.h"

void TitlePageHandler::Start() { StartCoroutine(LoadAfterTitle()); }

tl::Routine TitlePageHandler::LoadAfterTitle() {
    co_await tl::WaitForSeconds{loadTime};
    tl::SceneManager::LoadScene(sceneName);
}
