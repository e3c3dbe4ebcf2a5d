#pragma once

#include <string>

// The social screens' toasts: the text of `key` in the player's language, through the native
// bridge (nothing when the bridge is absent).
void ShowSocialToast(const std::string& key);
