#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Switches on the level's scenery: the first object of Themes. The others stay as built.
class ThemesHandler : public tl::Component {
public:
    std::vector<tl::Ref<tl::GameObject>> Themes;

    void Start() override;
};
