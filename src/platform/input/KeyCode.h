/*
 * Defines the set of keys, their count and the table of their printed names. The enum values are
 * consecutive from zero, so a key can serve as an index below kKeyCodeCount. Text from scripts
 * comes in through KeyCodeFromName, which has its own list of spellings, while KeyCodeName prints
 * a key by its enum name. A new key therefore needs an entry in the enum, one in the name table
 * and, if scripts are to name it, a spelling in KeyCodeFromName.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/EnumNames.h"

namespace tl {

// Keys the game reads. The device's back key arrives as Escape, as it does on Android.
enum class KeyCode {
    // Zero, and not reachable by name: KeyCodeFromName answers no value for "none".
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    // The letters must stay together and in order, because KeyCodeFromName adds the letter's
    // distance from 'a' to A: "c" is A + 2.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // The digits are computed the same way from Alpha0, so this run may not be split or reordered.
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // Computed from F1, so these stay consecutive as well. F12 must remain the last entry of the
    // enum, since the count below is taken from it.
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// F12 is 61 with the present list, which makes the count 62, None included. A key added after F12
// would fall outside it.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

// The back key of a phone.
inline constexpr KeyCode kBackKey = KeyCode::Escape;

// Key names as scripts write them: "escape" (also "back"), "return" (also "enter"), "space",
// "backspace", "tab", "up", "down", "left", "right", "leftshift", "rightshift", "leftcontrol",
// "rightcontrol", "a".."z", "0".."9", "f1".."f12". Case does not matter.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// Gives the enum's spelling, such as "UpArrow" or "Alpha0", not the short script form;
// KeyCodeFromName accepts these spellings too, apart from "None".
std::string KeyCodeName(KeyCode key);

}  // namespace tl

// Each entry pairs a value with its identifier. Keep it in step with the enum when a key is added
// or renamed.
TL_ENUM_NAMES(tl::KeyCode, {tl::KeyCode::None, "None"}, {tl::KeyCode::Escape, "Escape"},
              {tl::KeyCode::Return, "Return"}, {tl::KeyCode::Space, "Space"}, {tl::KeyCode::Backspace, "Backspace"},
              {tl::KeyCode::Tab, "Tab"}, {tl::KeyCode::UpArrow, "UpArrow"}, {tl::KeyCode::DownArrow, "DownArrow"},
              {tl::KeyCode::LeftArrow, "LeftArrow"}, {tl::KeyCode::RightArrow, "RightArrow"},
              {tl::KeyCode::LeftShift, "LeftShift"}, {tl::KeyCode::RightShift, "RightShift"},
              {tl::KeyCode::LeftControl, "LeftControl"}, {tl::KeyCode::RightControl, "RightControl"},
              {tl::KeyCode::A, "A"}, {tl::KeyCode::B, "B"}, {tl::KeyCode::C, "C"}, {tl::KeyCode::D, "D"},
              {tl::KeyCode::E, "E"}, {tl::KeyCode::F, "F"}, {tl::KeyCode::G, "G"}, {tl::KeyCode::H, "H"},
              {tl::KeyCode::I, "I"}, {tl::KeyCode::J, "J"}, {tl::KeyCode::K, "K"}, {tl::KeyCode::L, "L"},
              {tl::KeyCode::M, "M"}, {tl::KeyCode::N, "N"}, {tl::KeyCode::O, "O"}, {tl::KeyCode::P, "P"},
              {tl::KeyCode::Q, "Q"}, {tl::KeyCode::R, "R"}, {tl::KeyCode::S, "S"}, {tl::KeyCode::T, "T"},
              {tl::KeyCode::U, "U"}, {tl::KeyCode::V, "V"}, {tl::KeyCode::W, "W"}, {tl::KeyCode::X, "X"},
              {tl::KeyCode::Y, "Y"}, {tl::KeyCode::Z, "Z"}, {tl::KeyCode::Alpha0, "Alpha0"},
              {tl::KeyCode::Alpha1, "Alpha1"}, {tl::KeyCode::Alpha2, "Alpha2"}, {tl::KeyCode::Alpha3, "Alpha3"},
              {tl::KeyCode::Alpha4, "Alpha4"}, {tl::KeyCode::Alpha5, "Alpha5"}, {tl::KeyCode::Alpha6, "Alpha6"},
              {tl::KeyCode::Alpha7, "Alpha7"}, {tl::KeyCode::Alpha8, "Alpha8"}, {tl::KeyCode::Alpha9, "Alpha9"},
              {tl::KeyCode::F1, "F1"}, {tl::KeyCode::F2, "F2"}, {tl::KeyCode::F3, "F3"}, {tl::KeyCode::F4, "F4"},
              {tl::KeyCode::F5, "F5"}, {tl::KeyCode::F6, "F6"}, {tl::KeyCode::F7, "F7"}, {tl::KeyCode::F8, "F8"},
              {tl::KeyCode::F9, "F9"}, {tl::KeyCode::F10, "F10"}, {tl::KeyCode::F11, "F11"},
              {tl::KeyCode::F12, "F12"})
