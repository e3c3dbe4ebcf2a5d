#pragma once

#include <string>

// Preference keys of the one-time free-coins actions; each holds "Done" once taken.
class GameEnums {
public:
    GameEnums() = delete;

    static inline const std::string FB_Like = "FBlike";
    static inline const std::string Subscribe = "subscribe";
    static inline const std::string Follow = "follow";
};
