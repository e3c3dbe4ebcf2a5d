#pragma once

#include <string>
#include <vector>

#include "localization/Observer.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

// Shows the picture drawn for the current language (one sprite per column of the table).
class ImageObserver : public Observer {
public:
    tl::Ref<tl::Image> targetImg;
    std::vector<std::string> sourceSprites;

    void OnLanguageChanged(const std::string& value) override;
};
