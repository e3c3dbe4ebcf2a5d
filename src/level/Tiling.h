#pragma once

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

// Placed on a scenery object while a level is authored: which of the level's lightmaps lights
// it and where its part of that lightmap lies. LightMapScript collects these.
class Tiling : public tl::Component {
public:
    int LightMapIndexNumber = 0;
    glm::vec4 LightMapOffset{1.0f, 1.0f, 0.0f, 0.0f};
};
