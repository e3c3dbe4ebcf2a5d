#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Switches on the level's track variant: the first object of Paths. The others stay as built.
class ThemesPathEnable : public tl::Component {
public:
    std::vector<tl::Ref<tl::GameObject>> Paths;

    void Start() override;
};
