#pragma once

#include <string>

#include "core/PreferenceKeys.h"

class GameConstants_Velmora {
public:
    GameConstants_Velmora() = delete;

    // Preference key telling the service facade whether the player rated the app.
    static inline const std::string& RATED = PreferenceKeys::Rated;

    // The local save-data file inside the app's private folder.
    static const std::string& LocalGameDataPath();
};
