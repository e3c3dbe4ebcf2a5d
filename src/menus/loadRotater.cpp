#include "menus/loadRotater.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kStart = "Loading.";
constexpr std::size_t kLongest = 10;
}  // namespace

std::string loadRotater::NextText(const std::string& text) {
    std::string next = text + ".";
    return next.size() > kLongest ? std::string(kStart) : next;
}

void loadRotater::Start() {
    if (tl::Text* label = loadingTxt.get()) label->text = kStart;
    if (tl::GameObject* back = background.get()) {
        tl::Tween::Alpha(back, 1.0f, 2.0f).setFrom(0.0f).setDelay(0.5f);
    }
    InvokeRepeating("AddDot", 1.0f, 0.5f, [this] {
        if (tl::Text* label = loadingTxt.get()) label->text = NextText(label->text);
    });
}

void loadRotater::FixedUpdate() { transform()->Rotate(glm::vec3(0.0f, 0.0f, kTurnPerStep)); }
