#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

// The title scene: shows for `loadTime` seconds, then loads `sceneName`.
class TitlePageHandler : public tl::Component {
public:
    float loadTime = 2.5f;
    std::string sceneName = "GameUI";

    void Start() override;

private:
    tl::Routine LoadAfterTitle();
};
