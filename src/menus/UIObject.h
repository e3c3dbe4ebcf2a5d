#pragma once

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// One page of the menu scene: its name, the ID the buttons ask for it by, and its root.
struct UIObject {
    std::string objectName;
    int ID = 0;
    tl::Ref<tl::GameObject> _object;
};
