/*
 * Decides once, at the first tick, which screen side the canvas scaler follows, then has the
 * canvases updated.
 */
#include "widgets/DeviceResolution.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"

void DeviceResolution::Start() {
    tl::CanvasScaler* scaler = GetComponent<tl::CanvasScaler>();
    if (!scaler) {
        tl::Log::Warning("DeviceResolution on " + gameObject()->name + " finds no canvas scaler");
        return;
    }
    const int w = tl::Screen::width();
    const int h = tl::Screen::height();
    // The division is between integers: 2400 x 1080 gives 2 and matches the height, 1920 x 1080
    // gives 1 and matches the width.
    scaler->matchWidthOrHeight = (h != 0 && w / h >= 2) ? 1.0f : 0.0f;
    tl::Canvas::ForceUpdateCanvases();
}
