#include "widgets/ScaleController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"

void ScaleController::FitToScreenRatio(tl::Transform& transform, CURRENT_AXIS axis) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a > 2) return;
    const int h = tl::Screen::height();
    if (h <= 0) {
        // A minimised window has no shape to fit; keep the scale rather than divide by zero.
        tl::Log::Warning("ScaleController: the screen has no height; " + transform.gameObject()->name +
                         " keeps its scale");
        return;
    }
    glm::vec3 s = transform.localScale();
    s[a] = static_cast<float>(tl::Screen::width()) / static_cast<float>(h);
    transform.SetLocalScale(s);
}
