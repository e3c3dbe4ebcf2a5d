#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// A passenger waiting at a station.
struct CharacterInfo {
    // The figure (it carries the character animation component).
    tl::Ref<tl::GameObject> _Character;
    // Where the figure is put back when an endless track pattern is used again.
    glm::vec3 _InitialPosition{0.0f};
};
