#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Text.h"

// The two small rate and share panels a screen may carry (panel 0 asks to rate, panel 1 to
// share), answered by their buttons' names.
class RateAndShareCorvane : public tl::Component, public tl::LazySingleton<RateAndShareCorvane> {
public:
    // Index 0 the rate panel, index 1 the share panel.
    std::vector<tl::Ref<tl::GameObject>> RateNShare;
    tl::Ref<tl::Text> RateText;
    tl::Ref<tl::Text> ShareText;

    // "RateButtonYes" (the store page), "RateButtonNo", "ShareButtonYes" (the social
    // network's share), "ShareButtonNo"; anything else does nothing.
    void OnClick(const std::string& _click);

private:
    void HidePanel(std::size_t index);
};
