/*
 * Animates a loading screen: Start sets the first text, fades the background in and starts the
 * repeating dot step, while FixedUpdate keeps the mark turning.
 */
#include "menus/loadRotater.h"

#include "localization/LanguageHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {
constexpr std::size_t kMostDots = 3;

std::string FirstText() { return LanguageHandler::GetCurrentLanguageText("Loading") + "."; }
}  // namespace

// The word in the current language, followed by one, two, three dots, then one again.
std::string loadRotater::NextText(const std::string& text) {
    // For a text of dots alone, find_last_not_of returns npos and adding 1 wraps to 0, so the word
    // is empty.
    const std::size_t word = text.find_last_not_of('.') + 1;
    const std::size_t dots = text.size() - word;
    // "Loading.." becomes "Loading...", which then becomes "Loading." again.
    return dots >= kMostDots ? text.substr(0, word) + "." : text + ".";
}

void loadRotater::Start() {
    if (tl::Text* label = loadingTxt.get()) label->text = FirstText();
    if (tl::GameObject* back = background.get()) {
        tl::Tween::Alpha(back, 1.0f, 2.0f).setFrom(0.0f).setDelay(0.5f);
    }
    InvokeRepeating("AddDot", 1.0f, 0.5f, [this] {
        // The next text is worked out from the label itself, so no separate dot count is kept.
        if (tl::Text* label = loadingTxt.get()) label->text = NextText(label->text);
    });
}

void loadRotater::FixedUpdate() { transform()->Rotate(glm::vec3(0.0f, 0.0f, kTurnPerStep)); }
