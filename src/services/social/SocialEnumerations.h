#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

// How the player signed in to the game.
enum class LoginType : int32_t { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };
TL_ENUM_NAMES(LoginType, {LoginType::GUEST, "GUEST"}, {LoginType::FACEBOOK, "FACEBOOK"}, {LoginType::TWITTER, "TWITTER"})

// What the social network's sign-in was asked for.
enum class SignIn : int32_t { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };
TL_ENUM_NAMES(SignIn, {SignIn::NONE, "NONE"}, {SignIn::Authenticattion, "Authenticattion"}, {SignIn::SHARE, "SHARE"},
              {SignIn::SHAREPOPUP, "SHAREPOPUP"})
