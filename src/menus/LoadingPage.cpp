/*
 * Empties the bar, waits, then starts one background load, whose handle Update polls to move the
 * bar.
 */
#include "menus/LoadingPage.h"

#include "core/GlobalVariables.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"

void LoadingPage::Start() {
    if (tl::Image* bar = _ProgressBarSlider.get()) bar->fillAmount = 0.0f;
    StartCoroutine(LoadAfterDelay());
}

tl::Routine LoadingPage::LoadAfterDelay() {
    co_await tl::WaitForSeconds{kStartDelay};
    // Read after the wait, so a name set during the delay still counts.
    const std::string scene = GlobalVariables::sSceneToBeLoaded;
    if (scene.empty()) co_return;
    if (!tl::SceneManager::Has(scene)) {
        tl::Log::Warning("LoadingPage: no scene named \"" + scene + "\" to load");
        co_return;
    }
    tl::Log::Info("LoadingPage: loading " + scene);
    _async = tl::SceneManager::LoadSceneAsync(scene);
}

void LoadingPage::Update() {
    tl::Image* bar = _ProgressBarSlider.get();
    // Until _async is set the bar stays at 0.
    if (bar && _async) bar->fillAmount = FillFor(_async->progress);
}
