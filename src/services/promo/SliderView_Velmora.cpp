/*
 * Pages a strip of slides by moving one Content object. Input and the arrows change just
 * ShowingItem and delta; Update then glides the strip toward the slide's place, using the size of
 * delta.x as the step per frame. SetSlides must run first, since childCount of 0 makes Update and
 * Turn return at once. PreviousItem records what the dots last showed, so they are recoloured when
 * the page changes and not each frame.
 */
#include "services/promo/SliderView_Velmora.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

void SliderView_Velmora::Awake() {
    SetInstance(this);
    // The instance is looked up on each read instead of being captured, so a reading after the
    // slider has gone does not touch a dead object.
    tl::Inspector::Register("SliderView_Velmora.ShowingItem", [] {
        if (!Instance()) throw tl::Inspector::NoValue("no promoted-games slider");
        return nlohmann::json(Instance()->ShowingItem);
    });
    tl::Inspector::Register("SliderView_Velmora.childCount", [] {
        if (!Instance()) throw tl::Inspector::NoValue("no promoted-games slider");
        return nlohmann::json(Instance()->childCount);
    });
}

void SliderView_Velmora::SetSlides(std::vector<tl::Ref<tl::GameObject>> slides, std::vector<tl::Ref<tl::Image>> dots,
                                   int showing) {
    items = std::move(slides);
    Dots = std::move(dots);
    childCount = static_cast<int>(items.size());
    // clamp needs its lower bound no greater than its upper one, so an empty list is handled apart
    // and gives 0.
    ShowingItem = childCount > 0 ? std::clamp(showing, 0, childCount - 1) : 0;
    PreviousItem = -1;
    isDragging = false;
    delta = {0.0f, 0.0f};
    // At a width of 1920 the slides stand at 960, 2880, 4800, and the strip moves to -1920 to show
    // the second.
    for (int i = 0; i < childCount; ++i) {
        if (tl::GameObject* slide = items[static_cast<std::size_t>(i)].get())
            tl::RectTransform::Of(slide)->SetAnchoredPosition({referenceWidth * (static_cast<float>(i) + 0.5f), 0.0f});
    }
    if (tl::GameObject* strip = Content.get())
        tl::RectTransform::Of(strip)->SetSizeDelta({referenceWidth * static_cast<float>(childCount), 0.0f});
    // Opening shows the chosen slide at once; only paging slides.
    PlaceContent(-static_cast<float>(ShowingItem) * referenceWidth);
    RefreshDots();
}

void SliderView_Velmora::Turn(int step) {
    if (childCount <= 0) return;
    // The remainder of a negative number is negative in C++, hence the second step: from slide 0
    // of 3, a step of -1 gives -1, then 2.
    ShowingItem = ((ShowingItem + step) % childCount + childCount) % childCount;
}

// The arrows: the press that reached the button was no drag, so it turns no page itself.
void SliderView_Velmora::Previous() {
    isDragging = false;
    Turn(-1);
    // This is a speed, not a direction: Update takes its absolute value, so both arrows set the
    // same number.
    delta.x = 50.0f;
}

void SliderView_Velmora::Next() {
    isDragging = false;
    Turn(1);
    delta.x = 50.0f;
}

float SliderView_Velmora::ContentX() const {
    const tl::GameObject* strip = Content.get();
    return strip ? tl::RectTransform::Of(strip)->anchoredPosition().x : 0.0f;
}

void SliderView_Velmora::PlaceContent(float x) {
    if (tl::GameObject* strip = Content.get()) tl::RectTransform::Of(strip)->SetAnchoredPosition({x, 0.0f});
}

void SliderView_Velmora::RefreshDots() {
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        if (tl::Image* dot = Dots[i].get()) dot->color = static_cast<int>(i) == ShowingItem ? CheckedImage : UnCheckedImage;
    }
    PreviousItem = ShowingItem;
}

void SliderView_Velmora::Update() {
    if (childCount <= 0) return;
    const glm::vec2 pointer = tl::Input::mousePosition();
    if (tl::Input::GetMouseButtonDown(0)) {
        lastPos = firstPos = pointer;
        delta = {0.0f, 0.0f};
        isDragging = true;
    } else if (isDragging && tl::Input::GetMouseButton(0)) {
        // delta is the movement since the last frame, not since the press, so on release it still
        // tells how the finger moved in the last frame it was held.
        delta = pointer - lastPos;
        lastPos = pointer;
    } else if (isDragging) {
        // A flick turns the page by its direction; a slow drag only when it went far enough.
        if (delta.x > 0.0f) {
            Turn(-1);
        } else if (delta.x < 0.0f) {
            Turn(1);
        } else {
            // The last place the finger was held: once it has lifted, the pointer may be
            // reported elsewhere (the mouse's own place).
            const float whole = lastPos.x - firstPos.x;
            // On a screen 1280 pixels wide the drag must pass 320 pixels; at exactly 320 the page
            // stays.
            const float quarter = static_cast<float>(tl::Screen::width() / 4);
            if (whole > quarter) {
                Turn(-1);
                delta.x = 50.0f;
            } else if (whole < -quarter) {
                Turn(1);
                delta.x = 50.0f;
            }
        }
        // The glide step ends up between 30 and 100 units. A finger that was still on release has
        // a delta of 0, and without this floor the strip would never move back into place.
        if (std::abs(delta.x) < 30.0f) delta.x = 50.0f;
        if (std::abs(delta.x) > 100.0f) delta.x = 100.0f;
        isDragging = false;
    }
    // While dragging, pixels are scaled to canvas units: at 1280 pixels and a width of 1920, 10
    // pixels move the strip 15 units. The max keeps a zero screen width from dividing by zero.
    if (!isDragging) {
        const float target = -static_cast<float>(ShowingItem) * referenceWidth;
        const float x = ContentX();
        const float step = std::abs(delta.x);
        // The last step lands exactly on the target instead of swinging around it: from -1900
        // toward -1920 with a step of 50, the remaining 20 is covered at once. Wrapping from the
        // last slide to the first glides back across the whole strip.
        PlaceContent(std::abs(target - x) <= step ? target : x + (target > x ? step : -step));
    } else {
        // The strip follows the finger while it is down.
        PlaceContent(ContentX() + delta.x * (referenceWidth / static_cast<float>(std::max(1, tl::Screen::width()))));
    }
    if (ShowingItem != PreviousItem) RefreshDots();
}
