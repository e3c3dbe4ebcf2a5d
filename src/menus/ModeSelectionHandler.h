#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

namespace tl {
class Text;
}

// The mode selection page: the career or the race, both through train selection.
class ModeSelectionHandler : public tl::Component, public tl::LazySingleton<ModeSelectionHandler> {
public:
    // Seconds between the choice and the load of train selection.
    static constexpr float kLoadDelay = 0.3f;

    tl::Ref<tl::Text> totalCoins;

    void OnClick(const std::string& click);
    void Dispatch(const std::string& click);

    void Awake() override;
    void OnEnable() override;
};
