#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The more-games icon and its sliding panel of promoted games. For now only the two calls
// that levels make; both leave a log line.
class SliderMenuAdHandler : public tl::Component, public tl::LazySingleton<SliderMenuAdHandler> {
public:
    // Hides the icon and its panel.
    void ShowMoreGamesSideOff();
    // Shows the icon.
    void ShowMenuAdIcon();
};
