#pragma once

#include <string>

#include "core/PreferenceKeys.h"

// Preference keys of the one-time free-coins actions; each holds "Done" once taken.
class GameEnums {
public:
    GameEnums() = delete;

    static inline const std::string& FB_Like = PreferenceKeys::FbLike;
    static inline const std::string& Subscribe = PreferenceKeys::Subscribe;
    static inline const std::string& Follow = PreferenceKeys::Follow;
};
