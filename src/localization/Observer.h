#pragma once

#include <string>

#include "localization/LanguageListener.h"
#include "platform/scene/Component.h"

// A component that shows one text of the language table. While active it is registered with
// LanguageHandler, which hands it its text whenever the language changes or a scene has
// finished loading.
class Observer : public tl::Component, public LanguageListener {
public:
    std::string key;

    const std::string& ObservedKey() const override { return key; }

    void OnEnable() override;
    void OnDisable() override;
};
