#pragma once

namespace tl {
// "UiDemo": a canvas with a button, a slider, a status label and a pop-up group, for trying
// the interface headless through the automation driver. Clicks and slider moves show in the
// "StatusText" label and in the paths UiDemoController.clicks, .sliderValue and .popUpShown.
void RegisterUiDemoScene();
}  // namespace tl
