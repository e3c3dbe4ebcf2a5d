#pragma once

#include <string>

#include "menus/MenuPage.h"
#include "platform/scene/Singleton.h"

// The mode selection page: the career or the race, both through train selection.
class ModeSelectionHandler : public MenuPage, public tl::LazySingleton<ModeSelectionHandler> {
public:
    // Seconds between the choice and the load of train selection.
    static constexpr float kLoadDelay = 0.3f;

    void Dispatch(const std::string& click) override;

    void Awake() override;
    void OnEnable() override;
};
