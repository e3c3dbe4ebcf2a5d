#include "localization/ImageObserver.h"
#include "localization/LanguageHandler.h"
#include "localization/SpriteeObserver.h"

// A language without a picture of its own keeps the first one: a table that grew a column
// before its pictures were drawn still shows something.
template <class List>
static const typename List::value_type* PictureFor(const List& pictures) {
    if (pictures.empty()) return nullptr;
    const std::size_t i = static_cast<std::size_t>(LanguageHandler::CurrentColumn());
    return &pictures[i < pictures.size() ? i : 0];
}

void ImageObserver::OnLanguageChanged(const std::string&) {
    if (auto* sprite = PictureFor(sourceSprites); sprite && targetImg) targetImg->sprite = *sprite;
}

void SpriteeObserver::OnLanguageChanged(const std::string&) {
    if (auto* material = PictureFor(sourceSprites); material && targetImg) targetImg->SetMaterial(*material);
}
