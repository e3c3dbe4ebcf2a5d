#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"

namespace tl {
class GameObject;
}

// The language panel over the settings page: one button per column of the language table
// (child i of `Board` is column i), the current language highlighted. Choosing one switches
// every label of the game at once; the panel's close button and the back key close it.
class LanguageSelection : public tl::Component, public tl::LazySingleton<LanguageSelection> {
public:
    tl::Ref<tl::GameObject> Board;
    // The faces of a plain and of the highlighted language button.
    tl::Color normaltx{0.22f, 0.27f, 0.36f, 0.95f};
    tl::Color hilighttx{0.98f, 0.72f, 0.18f, 1.0f};
    // What the back key does while the panel is open; set once, however often it opens.
    std::function<void()> callMethod;

    // Shows the panel.
    void Open();
    bool IsOpen() const;
    // The language buttons (each passes its own index).
    void OnLanguageSelect(int indx);
    // The close button, and the back key while the panel is open.
    void OnCloseClick();
    // Every language button shows the plain face but the current language's.
    void Highlight();
    // The name a language button shows for a column: the language's own name for itself.
    static std::string ButtonText(const std::string& languageName);

    void Awake() override;
    void OnEnable() override;
};
