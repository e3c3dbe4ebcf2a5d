#pragma once

#include <memory>
#include <vector>

#include "localization/Observer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"

// Shows the picture drawn for the current language on a picture standing in the world (a
// textured quad): one material per column of the table.
class SpriteeObserver : public Observer {
public:
    tl::Ref<tl::MeshRenderer> targetImg;
    std::vector<std::shared_ptr<tl::Material>> sourceSprites;

    void OnLanguageChanged(const std::string& value) override;
};
