#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"

namespace tl {
class Image;
}

// The loading scene: two seconds after it opens it loads the scene named in
// GlobalVariables::sSceneToBeLoaded in the background, and its bar follows the load.
class LoadingPage : public tl::Component {
public:
    // The bar: an image whose fill amount shows the progress.
    tl::Ref<tl::Image> _ProgressBarSlider;
    std::shared_ptr<tl::AsyncOperation> _async;
    // Seconds before the load starts.
    static constexpr float kStartDelay = 2.0f;

    // The bar's fill for a load's progress: the platform reports at most 0.9 before the
    // switch, so the bar is full as the scene changes.
    static float FillFor(float progress) { return progress + 0.1f; }

    void Start() override;
    void Update() override;

private:
    tl::Routine LoadAfterDelay();
};
