#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

namespace tl {
class Text;
}

// The multiplayer selection page: three race buttons, each straight into the race scene.
class MultiplayerSelectionHandler : public tl::Component, public tl::LazySingleton<MultiplayerSelectionHandler> {
public:
    tl::Ref<tl::Text> totalCoins;

    void OnClick(const std::string& click);
    void Dispatch(const std::string& click);

    void Awake() override;
    void OnEnable() override;
};
