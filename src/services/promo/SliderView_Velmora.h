#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"

namespace tl {
class GameObject;
class Image;
}  // namespace tl

// The strip of promoted games inside the slider panel: one slide a reference width apart,
// moved by dragging (a flick or a drag of more than a quarter of the screen turns the page),
// snapping back to the slide shown, with a dot per slide and arrow buttons. The pages wrap
// around at both ends.
class SliderView_Velmora : public tl::Component, public tl::LazySingleton<SliderView_Velmora> {
public:
    tl::Ref<tl::GameObject> Content;
    std::vector<tl::Ref<tl::GameObject>> items;
    std::vector<tl::Ref<tl::Image>> Dots;
    int ShowingItem = 0;
    int PreviousItem = -1;
    bool isDragging = false;
    int childCount = 0;
    // The canvas's reference width: one slide's slot.
    float referenceWidth = 1920.0f;
    glm::vec2 delta{0.0f};
    glm::vec2 lastPos{0.0f};
    glm::vec2 firstPos{0.0f};
    tl::Color CheckedImage{0.98f, 0.72f, 0.18f, 1.0f};
    tl::Color UnCheckedImage{0.45f, 0.50f, 0.58f, 0.9f};

    void Awake() override;
    void Update() override;

    // Puts the slides in place, the one at `showing` in view.
    void SetSlides(std::vector<tl::Ref<tl::GameObject>> slides, std::vector<tl::Ref<tl::Image>> dots, int showing);
    // The arrow buttons.
    void Previous();
    void Next();

private:
    void Turn(int step);
    void PlaceContent(float x);
    float ContentX() const;
    void RefreshDots();
};
