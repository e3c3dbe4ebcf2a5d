/*
 * Puts localized text on a label: Bind finds or adds the observer, gives it the key and shows the
 * current text at once, without waiting for a language change.
 */
#include "localization/UITextObserver.h"

#include "localization/LanguageHandler.h"
#include "localization/TextReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextMesh.h"

void UITextObserver::OnLanguageChanged(const std::string& value) {
    // Looked up on first use, so an observer just added by Bind needs no setup.
    if (!textHolder) textHolder = tl::Ref<tl::Text>(gameObject()->GetComponent<tl::Text>());
    if (textHolder) {
        textHolder->text = value;
    } else if (auto* mesh = gameObject()->GetComponent<tl::TextMesh>()) {
        mesh->text = value;
    }
}

UITextObserver* UITextObserver::Bind(tl::GameObject* label, const std::string& key) {
    if (!label) return nullptr;
    auto* observer = label->GetComponent<UITextObserver>();
    if (!observer) observer = label->AddComponent<UITextObserver>();
    observer->key = key;
    observer->OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
    return observer;
}

UITextObserver* UITextObserver::BindWhereKey(tl::GameObject* label, const std::string& text) {
    const auto& languages = Localization::TextReader::Languages();
    // The first language stands for the whole table, since Parse gives all languages the same
    // keys.
    if (text.empty() || languages.empty() || !languages[0].HasKey(text)) return nullptr;
    return Bind(label, text);
}
