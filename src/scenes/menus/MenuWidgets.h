#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/Object.h"
#include "platform/ui/Color.h"
#include "scenes/InterfaceParts.h"

namespace tl {

class GameObject;
class Image;
class Text;

// The look of the menus, on a 1920 x 1080 reference screen: one palette and a few ready-made
// pieces, so every menu scene reads alike.
namespace menu {

inline const glm::vec2 kReference{1920.0f, 1080.0f};

inline constexpr Color kPanel{0.07f, 0.09f, 0.13f, 0.78f};
// Opaque: a page's labels under a pop-up would otherwise show through as faint ghosts.
inline constexpr Color kPopUpPanel{0.10f, 0.13f, 0.19f, 1.0f};
inline constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Color kButton{0.16f, 0.42f, 0.76f, 1.0f};
inline constexpr Color kQuiet{0.22f, 0.27f, 0.36f, 0.95f};
inline constexpr Color kGo{0.20f, 0.66f, 0.34f, 1.0f};
inline constexpr Color kStop{0.82f, 0.20f, 0.18f, 1.0f};
inline constexpr Color kAccent{0.98f, 0.72f, 0.18f, 1.0f};
inline constexpr Color kLabel = parts::kText;
inline constexpr Color kSoft{0.78f, 0.82f, 0.88f, 1.0f};

using parts::kBottom;
using parts::kBottomLeft;
using parts::kBottomRight;
using parts::kCentre;
using parts::kLeft;
using parts::kTop;
using parts::kTopLeft;
using parts::kTopRight;

using parts::Anchor;
using parts::Label;
using parts::Picture;
// A screen canvas that fits wide phones by height.
GameObject* NewCanvas(const std::string& name, int order);
// An empty object filling its parent (a page's root).
GameObject* FullScreen(const std::string& name, GameObject* parent);
// A button with its label, a press effect, and `onClick` called with the button's name.
GameObject* NewButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec2 position,
                      glm::vec2 size, int fontSize, Color color, std::function<void(const std::string&)> onClick);
// The coin balance at the top right: a panel with a coin and the label "TotalCoins".
Text* CoinsPanel(GameObject* parent);
// A page's title at the top.
Text* Title(GameObject* parent, const std::string& text);

// What a page's buttons call: its handler's entry point, by the button's name; nothing once
// the handler is gone.
template <class Handler>
std::function<void(const std::string&)> To(Handler* handler) {
    return [h = Ref<Handler>(handler)](const std::string& name) {
        if (Handler* live = h.get()) live->OnClick(name);
    };
}

}  // namespace menu
}  // namespace tl
