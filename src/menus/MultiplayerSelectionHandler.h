#pragma once

#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Singleton.h"

// The multiplayer selection page: three race buttons, each straight into the race scene.
class MultiplayerSelectionHandler : public MenuPage, public tl::LazySingleton<MultiplayerSelectionHandler> {
public:
    void Dispatch(const std::string& click) override;

    void Awake() override;
    void OnEnable() override;
};
