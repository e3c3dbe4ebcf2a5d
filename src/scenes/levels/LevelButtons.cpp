/*
 * Sends a pressed button's name to whichever object handles it, and hooks buttons up to that
 * routing.
 */
#include "scenes/levels/LevelButtons.h"

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace tl {

void LevelButtons::Route(const std::string& name) {
    if (name == "tutorialContinue") {
        // The enabler and the controller are looked up afresh at each press, so a press that comes
        // while its handler does not exist is dropped.
        if (LevelEnabler* e = LevelEnabler::mee.get()) e->OnButtonClick(name);
        return;
    }
    GamePlayManager* gm = GamePlayManager::Instance();
    if (!gm) return;
    if (name == "CloseExit") gm->exits.CloseExit();
    else if (name == "ShowFailRef") gm->exits.ShowFailRef();
    else if (name == "PlayOn") gm->exits.OnPlayOnClick();
    else if (name == "Exit") gm->exits.OnExitClick();
    else gm->OnButtonClick(name);
}

void LevelButtons::Bind(GameObject* object) {
    if (auto* button = object ? object->GetComponent<Button>() : nullptr)
        button->onClick.AddListener([](const std::string& name) { Route(name); });
}

}  // namespace tl
