/*
 * Lets the player pick a language from a board of buttons. A button passes its index to
 * OnLanguageSelect, which hands it to LanguageHandler and then repaints the board from
 * LanguageHandler::CurrentColumn, so the highlight follows the language really in force and not
 * the click.
 */
#include "menus/LanguageSelection.h"

#include "localization/LanguageHandler.h"
#include "menus/MenuClickSound.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "services/SliderMenuAdHandler.h"

void LanguageSelection::Awake() { SetInstance(this); }

void LanguageSelection::OnEnable() {
    Highlight();
    // A handler set before the first opening is kept.
    if (!callMethod) callMethod = [this] { OnCloseClick(); };
}

void LanguageSelection::Open() { gameObject()->SetActive(true); }

bool LanguageSelection::IsOpen() const { return gameObject()->activeInHierarchy(); }

void LanguageSelection::Highlight() {
    tl::GameObject* board = Board.get();
    if (!board) return;
    const int current = LanguageHandler::CurrentColumn();
    const int count = board->transform().childCount();
    for (int i = 0; i < count; ++i) {
        // A child without an image is skipped but still uses up its index, so the children must
        // stay in column order.
        if (auto* face = board->transform().GetChild(i)->gameObject()->GetComponent<tl::Image>())
            face->color = i == current ? hilighttx : normaltx;
    }
}

void LanguageSelection::OnLanguageSelect(int indx) {
    MenuClickSound::Play();
    if (LanguageHandler* languages = LanguageHandler::Instance()) {
        languages->SetLanguageIndex(indx);
    } else {
        tl::Log::Warning("LanguageSelection: no language handler; the language stays");
    }
    Highlight();
}

void LanguageSelection::OnCloseClick() {
    MenuClickSound::Play();
    gameObject()->SetActive(false);
    if (SliderMenuAdHandler* ads = SliderMenuAdHandler::Instance()) ads->ShowMoreGamesSideOff();
}

std::string LanguageSelection::ButtonText(const std::string& languageName) {
    const std::string own = LanguageHandler::GetCurrentLanguageText("Language " + languageName);
    // An empty text falls back to the column's own name.
    return own.empty() ? languageName : own;
}
