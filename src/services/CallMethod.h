#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/EnumNames.h"

namespace tl {
class GameObject;
}

// Which of a back action's three actions runs.
enum class MethodType : int32_t {
    PARAMETERIZED = 0,
    NONPARAMETERIZED = 1,
    GAMEOBJECTPARAM = 2,
};
TL_ENUM_NAMES(MethodType,
              {MethodType::PARAMETERIZED, "PARAMETERIZED"},
              {MethodType::NONPARAMETERIZED, "NONPARAMETERIZED"},
              {MethodType::GAMEOBJECTPARAM, "GAMEOBJECTPARAM"})

// One entry of the back-action stack: what the back key does while the screen that pushed it
// is open.
struct CallMethod {
    std::string parameter;
    ::MethodType MethodType = ::MethodType::NONPARAMETERIZED;
    std::function<void()> fun;
    std::function<void(const std::string&)> function;
    std::function<void(tl::GameObject*)> objectFunction;
};
