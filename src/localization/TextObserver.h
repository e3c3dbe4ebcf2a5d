#pragma once

#include "localization/Observer.h"
#include "platform/scene/Object.h"
#include "platform/ui/TextMesh.h"

// Shows its key's text on a 3D text label.
class TextObserver : public Observer {
public:
    tl::Ref<tl::TextMesh> textHolder;

    void OnLanguageChanged(const std::string& value) override {
        if (textHolder) textHolder->text = value;
    }
};
