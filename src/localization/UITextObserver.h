#pragma once

#include "localization/Observer.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

// Shows its key's text on the interface label of its own object, or, when the object has
// none, on its 3D text label.
class UITextObserver : public Observer {
public:
    tl::Ref<tl::Text> textHolder;

    void OnLanguageChanged(const std::string& value) override;

    // Binds the label on `label` to `key`.
    static UITextObserver* Bind(tl::GameObject* label, const std::string& key);
    // Scene builders write a label's English text; when that text is a key of the table the
    // label is bound to it, so it follows the language. Texts that are not keys (numbers,
    // values filled in later) are left to the code that fills them.
    static UITextObserver* BindWhereKey(tl::GameObject* label, const std::string& text);
};
