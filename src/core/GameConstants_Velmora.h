#pragma once

#include <string>

class GameConstants_Velmora {
public:
    GameConstants_Velmora() = delete;

    // Preference key telling the service facade whether the player rated the app.
    static inline const std::string RATED = "RATED";

    // The local save-data file inside the app's private folder.
    static const std::string& LocalGameDataPath();
};
