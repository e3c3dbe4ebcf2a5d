#pragma once

#include <string>

#include "core/PreferenceKeys.h"

// Fixed key names and paths shared by the store, the save data and the sharing code.
class GameConstants {
public:
    GameConstants() = delete;

    // The coin balance's preference key.
    static inline const std::string& COINS_PLAYERPREF = PreferenceKeys::Coins;
    static inline const std::string FB_PACKAGENAME = "com.facebook.katana";
    static inline const std::string TWITTER_PACKAGENAME = "com.twitter.android";
    static inline const std::string WHATSAPP_PACKAGENAME = "com.whatsapp";

    // The app's private writable folder, read once on first use and then fixed for the
    // life of the process, so every file path built from it agrees.
    static const std::string& PERSISTENT_PATH();
};
