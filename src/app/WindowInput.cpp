/*
 * Feeds SDL events into the game's Input. ForwardEventToInput picks a case by event type, converts
 * positions, keys and buttons with the helpers above it, and makes at most one Input call per
 * event. Keys and buttons without a mapping are dropped. Mouse points are scaled by the window's
 * drawable size and finger points by Screen's size, so the two agree as long as those sizes match.
 */
#include "app/WindowInput.h"

#include <SDL.h>

#include <optional>

#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

namespace tl {
namespace {

// Window points (SDL, top-left origin) to drawable pixels with the origin at the bottom left.
glm::vec2 ToScreen(SDL_Window* window, int x, int y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // On a 1280x720 window with a 2560x1440 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 1440 - 100) = (200, 1340). A window size of zero falls back to a scale of 1
    // instead of dividing by it.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
}

std::optional<KeyCode> ToKey(SDL_Keycode k) {
    // The offset carries over because SDL's letter codes are consecutive: c is 2 after a and
    // becomes A + 2. KeyCode must keep its letters, digits and function keys in unbroken runs too,
    // or these three lines return wrong keys.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return std::nullopt;
    }
}

int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // The caller tests for a negative result and injects nothing for such a button.
        default: return -1;
    }
}

}  // namespace

void ForwardEventToInput(const SDL_Event& e, SDL_Window* window) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
            Input::InjectMouseMove(ToScreen(window, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = ToButton(e.button.button);
            if (b >= 0) Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(window, e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the wheel values when the system's scrolling is flipped; multiplying by
            // -1 gives one direction for both settings.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectMouseScroll(glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as shares of the window from the top left, so (0.25,
            // 0.25) on a 1000x800 screen becomes (250, 600).
            const glm::vec2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                              (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
            // Finger ids are small per device; keep them clear of the mouse's id.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            Input::InjectTouch(id, phase, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat the key-down event; dropping the repeats leaves one
            // press and one release.
            if (e.key.repeat) return;
            if (auto k = ToKey(e.key.keysym.sym)) Input::InjectKey(*k, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            // The key-up or button-up may go to another window once focus is lost, which would
            // leave the input held down here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAll();
            break;
        default:
            break;
    }
}

}  // namespace tl
