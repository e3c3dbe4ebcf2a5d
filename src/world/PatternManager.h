#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

class PatternScript;

// The endless scene's track pieces. For now it holds the pieces and which one the train is
// on; placing pieces ahead of the train and their weather arrive with the endless mode.
class PatternManager : public tl::Component, public tl::LazySingleton<PatternManager> {
public:
    std::vector<tl::Ref<PatternScript>> Patterns;
    int nextPatternId = 0;
    int currentPatternId = 0;

    // Chooses the piece's weather effect; a tunnel switches it off.
    void RequestToEnableEffect(int currentPattern, bool isTunnelEnter) {}
};
