/*
 * Calls the pointer callbacks of a horn button and a direction slider directly and reads the state
 * they leave. The horn's flag must follow press and release even when time is stopped or no level
 * exists, and the slider must return to zero on release.
 */
#include <gtest/gtest.h>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "level/HornCheckScript.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainFixture.h"

namespace {

class DriverButtonsTest : public TrainFixture {};

TEST_F(DriverButtonsTest, TheHornIsHeldExactlyWhileThePointerIsDown) {
    auto* horn = tl::GameObject::Create("HornButton")->AddComponent<HornCheckScript>();
    tl::PointerEventData e;
    horn->OnPointerDown(e);
    EXPECT_TRUE(horn->isHornClick);
    Frames(3);
    // Paused, a release still lets go of the horn.
    tl::Time::SetTimeScale(0.0f);
    horn->OnPointerUp(e);
    EXPECT_FALSE(horn->isHornClick);
}

TEST_F(DriverButtonsTest, TheHornWorksWithoutALevelAroundIt) {
    GamePlayManager::SetInstance(nullptr);
    // Both the static instance and the controller object are gone before the button is made, so
    // the frames it is held run with no level around it.
    tl::Destroy(controller->gameObject());
    Frames(1);
    auto* horn = tl::GameObject::Create("HornButton")->AddComponent<HornCheckScript>();
    horn->OnPointerDown(tl::PointerEventData{});
    Frames(2);
    horn->OnPointerUp(tl::PointerEventData{});
    EXPECT_FALSE(horn->isHornClick);
}

TEST_F(DriverButtonsTest, LettingGoOfTheSwitchSliderSpringsItBackToTheMiddle) {
    tl::GameObject* g = tl::GameObject::Create("DirectionChangeSlider");
    tl::RectTransform::Ensure(g);
    auto* slider = g->AddComponent<tl::Slider>();
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    auto* spring = g->AddComponent<TrainDirectionChangeController>();
    // The values cover both sides, an end of the range, the middle itself and 0.11, which is just
    // far enough to throw a junction.
    for (float v : {0.8f, -1.0f, 0.0f, 0.11f}) {
        slider->SetValue(v);
        spring->OnPointerUp(tl::PointerEventData{});
        EXPECT_EQ(slider->value(), 0.0f) << v;
    }
}

}  // namespace
