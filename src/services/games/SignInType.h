#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

// Why a sign-in to the games service was started: what to open once it succeeds.
enum class SignInType : int32_t {
    LEADERBOARD = 0,
    ACHEIVMENTS = 1,
    CLOUD_DATA = 2,
    NONE = 3,
};
TL_ENUM_NAMES(SignInType, {SignInType::LEADERBOARD, "LEADERBOARD"}, {SignInType::ACHEIVMENTS, "ACHEIVMENTS"},
              {SignInType::CLOUD_DATA, "CLOUD_DATA"}, {SignInType::NONE, "NONE"})
