/*
 * Turns key names written as text into KeyCode values and back. KeyCodeFromName first brings the
 * text to one plain form, then tries fixed names and aliases, then computes letters, digits and
 * function keys by offset from the first key of their run. KeyCodeName goes the other way through
 * the enum's name table.
 */
#include "platform/input/KeyCode.h"

#include <cctype>

namespace tl {

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string n;
    n.reserve(name.size());
    // Separators are dropped and case folded before comparing, so "Left_Shift", "left shift" and
    // "LEFT-SHIFT" all become "leftshift".
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-') continue;
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Text made only of separators ends here too, which keeps the n[0] read further down in range.
    if (n.empty()) return std::nullopt;
    if (n == "escape" || n == "esc" || n == "back") return KeyCode::Escape;
    if (n == "return" || n == "enter") return KeyCode::Return;
    if (n == "space") return KeyCode::Space;
    if (n == "backspace") return KeyCode::Backspace;
    if (n == "tab") return KeyCode::Tab;
    if (n == "up" || n == "uparrow") return KeyCode::UpArrow;
    if (n == "down" || n == "downarrow") return KeyCode::DownArrow;
    if (n == "left" || n == "leftarrow") return KeyCode::LeftArrow;
    if (n == "right" || n == "rightarrow") return KeyCode::RightArrow;
    if (n == "leftshift" || n == "shift") return KeyCode::LeftShift;
    if (n == "rightshift") return KeyCode::RightShift;
    if (n == "leftcontrol" || n == "control" || n == "ctrl") return KeyCode::LeftControl;
    if (n == "rightcontrol") return KeyCode::RightControl;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    }
    // Accepts the enum's own digit names, so what KeyCodeName gives for a digit key can be read
    // back: "Alpha7" becomes "alpha7" and lands seven after Alpha0.
    if (n.size() == 6 && n.rfind("alpha", 0) == 0 && n[5] >= '0' && n[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
    }
    // A lone "f" has already been answered as the letter, so at least one character follows here.
    if (n[0] == 'f' && n.size() <= 3 && n.size() >= 2) {
        int v = 0;
        for (std::size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return std::nullopt;
            v = v * 10 + (n[i] - '0');
        }
        // "f12" gives v = 12 and F1 + 11, which is F12; "f0" and "f13" fall through to no key.
        if (v >= 1 && v <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + v - 1);
    }
    return std::nullopt;
}

std::string KeyCodeName(KeyCode key) { return EnumToString(key); }

}  // namespace tl
