#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// Moves a scenery object along a path of points: once, or round and round.
class PathHandler : public tl::Component {
public:
    enum class RunMode { ON_COMPLETE = 0, LOOP = 1, ONCE = 2, REMOVE = 3 };

    tl::Ref<tl::GameObject> transformObject;
    // Seconds for one run of the path.
    float mSpeed = 10.0f;
    std::vector<tl::Ref<tl::GameObject>> path;
    RunMode mode = RunMode::ON_COMPLETE;

    void Start() override;
};
