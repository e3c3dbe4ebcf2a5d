/*
 * Plays the click at once and leaves the action or scene load to the owner's Invoke timer.
 */
#include "menus/MenuNavigation.h"

#include "menus/MenuClickSound.h"
#include "menus/UIHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"

float MenuNavigation::NavigationTime() {
    const UIHandler* ui = UIHandler::Instance();
    return ui ? ui->navigationTime : kStandardNavigationTime;
}

void MenuNavigation::AfterClick(tl::Component& owner, const std::string& name, std::function<void()> action) {
    MenuClickSound::Play();
    // The delay is read at the click; a later change of navigationTime leaves this call's delay as
    // it was.
    owner.Invoke("OnClick:" + name, NavigationTime(), std::move(action));
}

void MenuNavigation::LoadSceneAfter(tl::Component& owner, float seconds, const std::string& scene) {
    // The name is copied, since the caller's string may be gone by then.
    owner.Invoke("Load:" + scene, seconds, [scene] {
        tl::Log::Info("Menu: loading " + scene);
        tl::SceneManager::LoadScene(scene);
    });
}
