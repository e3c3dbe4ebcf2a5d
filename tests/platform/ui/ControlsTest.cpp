// Sliders, toggles and drop-down lists under a finger.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using tl::GameObject;
using tl::Input;
using tl::Slider;
using tl::TouchPhase;
using tl::UiFactory;

namespace {

// Both listeners write into one list, so a test can check the order of value changes and the
// release as well as their number.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiFactory::CreateCanvas("Canvas");
        // Centred on the canvas, the slider puts its handle's centre between x 690 at value 0 and
        // x 1230 at value 1.
        object = UiFactory::CreateSlider("Accelerometer", canvas, {0, 0}, {600, 60});
        slider = object->GetComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { events.push_back("value " + tl::FormatFloat(v)); });
        slider->onPointerUp.AddListener([this] { events.push_back("up"); });
    }
    // The bar runs over the handle slide area: 600 wide less the handle's 60.
    glm::vec2 At(float n) const { return {960.0f - 270.0f + 540.0f * n, 540.0f}; }

    GameObject* canvas = nullptr;
    GameObject* object = nullptr;
    Slider* slider = nullptr;
    std::vector<std::string> events;
};

TEST_F(SliderTest, ADragFiresValueChangesThenPointerUp) {
    Input::InjectTouch(0, TouchPhase::Began, At(0.0f));  // on the handle: no jump
    Frames(1);
    EXPECT_TRUE(events.empty());
    // At(0.25) is 690 + 540 * 0.25 = 825, a quarter of the way along the handle's travel.
    Input::InjectTouch(0, TouchPhase::Moved, At(0.25f));
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Moved, At(0.5f));
    Frames(1);
    // Lifted where it last moved to, so no further value change may come before the up.
    Input::InjectTouch(0, TouchPhase::Ended, At(0.5f));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"value 0.25", "value 0.5", "up"}));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The handle and the fill follow the value.
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.5f);
}

TEST_F(SliderTest, PressingTheBarJumpsThereAndDraggingPastTheEndStops) {
    // The handle is 60 wide and rests around x 690, so a press at 1095 falls on the bar well
    // outside it. The value must jump without a move.
    Input::InjectTouch(0, TouchPhase::Began, At(0.75f));
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // At(3) is x 2310, far beyond the bar. The slider that was pressed keeps following the finger
    // and clamps at its maximum.
    Input::InjectTouch(0, TouchPhase::Moved, At(3.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Input::InjectTouch(0, TouchPhase::Ended, At(3.0f));
    Frames(1);
    // The release is delivered to the slider although the finger is no longer over it.
    EXPECT_EQ(events.back(), "up");
}

TEST_F(SliderTest, RangesWholeNumbersAndDirections) {
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValue(0.0f);
    // Drops whatever setting up the range has fired, so that the list below holds the whole-number
    // steps alone.
    events.clear();
    slider->SetWholeNumbers(true);
    // Rounds to 1, which is also the top of the range; that is why the 7 after it clamps to the
    // same value and stays silent.
    slider->SetValue(0.6f);
    EXPECT_EQ(slider->value(), 1.0f);
    slider->SetValue(7.0f);  // already at the top: no change, no event
    EXPECT_EQ(events, std::vector<std::string>{"value 1"});
    // Whole numbers must be off again, or the 0.5 expected below could not be held.
    slider->SetWholeNumbers(false);
    slider->SetDirection(Slider::Direction::RightToLeft);
    // With the direction reversed the minimum lies at the right end, which puts the handle far
    // from the press that follows on the left.
    slider->SetValue(-1.0f);
    Input::InjectTouch(0, TouchPhase::Began, At(0.25f));
    Frames(1);
    // The range is 2 wide, so three quarters of it from the right is -1 + 0.75 * 2 = 0.5.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);  // three quarters of the way from the right
    // Going from a value to a screen point must undo the step from a press to a value, in the
    // reversed direction too.
    EXPECT_FLOAT_EQ(slider->ScreenPointForValue(0.5f).x, At(0.25f).x);
}

TEST_F(SliderTest, NotANumberIsRefused) {
    slider->SetValue(0.3f);
    // Comparisons with a NaN are false, so clamping to the range cannot be relied on to catch it.
    // It has to be refused outright, leaving the old value in place.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_TRUE(Logged("refused a value"));
}

TEST_F(SliderTest, ASliderThatIsNotInteractableDoesNotMove) {
    slider->interactable = false;
    Input::InjectTouch(0, TouchPhase::Began, At(0.75f));
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Ended, At(0.75f));
    Frames(1);
    EXPECT_EQ(slider->value(), 0.0f);
    // The value stays put and no change is fired, yet the release is still reported: listeners on
    // pointer up run for a disabled slider too.
    EXPECT_EQ(events, std::vector<std::string>{"up"});
}

class ToggleTest : public UiTest {};

TEST_F(ToggleTest, AClickFlipsAndAGroupKeepsOneOn) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    auto* a = UiFactory::CreateToggle("A", canvas, "A", {0, 100})->GetComponent<tl::Toggle>();
    auto* b = UiFactory::CreateToggle("B", canvas, "B", {0, -100})->GetComponent<tl::Toggle>();
    std::vector<bool> seen;
    a->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    // A toggle made by the factory starts on, so the first tap switches it off. An offset of 100
    // from the canvas centre at 540 puts it at y 640.
    Tap({960, 640});
    EXPECT_FALSE(a->isOn());
    // The check mark is hidden by disabling its component, so it must follow the state.
    EXPECT_FALSE(a->graphic->enabled());
    Tap({960, 640});
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    auto* group = canvas->AddComponent<tl::ToggleGroup>();
    a->SetGroup(group);
    b->SetGroup(group);  // b is on, so a goes off
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    Tap({960, 440});  // clicking the one that is on leaves it on
    EXPECT_TRUE(b->isOn());
    // Switching a on from code obeys the group just as a tap does: b goes off.
    a->SetIsOn(true);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(group->ActiveToggle(), a);
}

class DropdownTest : public UiTest {};

TEST_F(DropdownTest, OpeningTheListAndChoosingAnItem) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* object = UiFactory::CreateDropdown("Languages", canvas, {"English", "Deutsch", "Français"}, {0, 200});
    auto* dropdown = object->GetComponent<tl::Dropdown>();
    // -1 is no valid index, so a listener that never ran can be told from a choice of item 0.
    int chosen = -1;
    dropdown->onValueChanged.AddListener([&chosen](int v) { chosen = v; });
    Frames(1);
    EXPECT_EQ(dropdown->captionText->text, "English");

    Tap({960, 740});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The entries are objects named after their index and label. They exist only while the list is
    // open, which is why the same search finds nothing after the choice.
    GameObject* item = GameObject::Find("Item 1: Deutsch");
    ASSERT_NE(item, nullptr);
    // The entry's place comes from the list's own layout, so it is read from the object instead of
    // being worked out here.
    const tl::Rect r = tl::RectTransform::Of(item)->screenRect();
    Tap(r.center());
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(dropdown->captionText->text, "Deutsch");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(GameObject::Find("Item 1: Deutsch"), nullptr);

    // A tap beside the open list closes it and chooses nothing.
    Tap({960, 740});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);

    // Three options have indices 0 to 2, so 17 is clamped to the last one.
    dropdown->SetValue(17);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText->text, "");
}

}  // namespace
