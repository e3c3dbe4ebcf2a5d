#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class GameObject;
class Text;
}  // namespace tl

// The loading indicator: a turning mark and a "Loading." text that grows a dot every half
// second and starts over before it passes ten characters.
class loadRotater : public tl::Component {
public:
    tl::Ref<tl::GameObject> background;
    tl::Ref<tl::Text> loadingTxt;
    // The indicator's turn per physics step, degrees about its own z axis.
    static constexpr float kTurnPerStep = -3.0f;

    // The text after one more dot.
    static std::string NextText(const std::string& text);

    void Start() override;
    void FixedUpdate() override;
};
