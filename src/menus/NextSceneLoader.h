#pragma once

#include <string>

#include "platform/scene/Component.h"

// A scene that only passes the run on: at its first tick it loads `NextScene`. The first
// scene and "BaseScene" are such scenes until they have more to do.
class NextSceneLoader : public tl::Component {
public:
    std::string NextScene;

    void Start() override;
};
