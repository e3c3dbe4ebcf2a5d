/*
 * Checks that arrow steps move a focus over a page's buttons in the order the eye reads them, and
 * that a press acts on the button with the focus. SetUp builds a small menu by hand, lists its
 * page with a UIHandler and lets one frame pass. The tests then call MoveFocus and PressFocused
 * directly, with no key events, and read the result from focused(), the frame's place among its
 * siblings and the names gathered in clicked.
 */
#include "menus/MenuKeyboardNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/UIHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineFixture.h"

namespace {

// One page of four buttons, two to a row, and a menu that shows it.
class MenuKeyboardNavigationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::GameObject* canvas = tl::UiFactory::CreateCanvas("Canvas");
        frame = tl::UiFactory::CreateImage("FocusFrame", canvas, {0, 0}, {10, 10});
        page = tl::UiFactory::CreateObject("Page", canvas, {0, 0}, {1920, 1080});
        // Made out of reading order, so the order comes from where they stand.
        const std::vector<std::pair<std::string, glm::vec2>> places{
            {"BottomRight", {200, -200}}, {"TopLeft", {-200, 200}}, {"BottomLeft", {-200, -200}}, {"TopRight", {200, 200}}};
        for (const auto& [name, at] : places) {
            auto* b = tl::UiFactory::CreateButton(name, page, name, at)->GetComponent<tl::Button>();
            b->onClick.AddListener([this](const std::string& n) { clicked.push_back(n); });
        }
        auto* ui = tl::GameObject::Create("UIHandler")->AddComponent<UIHandler>();
        ui->UIObject_.push_back({"Page", 0, tl::Ref<tl::GameObject>(page)});
        keys = canvas->AddComponent<MenuKeyboardNavigation>();
        keys->focusFrame = frame;
        Frames(1);
    }
    std::string Focused() const { return keys->focused() ? keys->focused()->gameObject()->name : ""; }

    tl::GameObject* frame = nullptr;
    tl::GameObject* page = nullptr;
    MenuKeyboardNavigation* keys = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MenuKeyboardNavigationTest, ArrowsGoInReadingOrderAndWrapRound) {
    EXPECT_FALSE(keys->PressFocused()) << "nothing has the focus before an arrow";
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        keys->MoveFocus(1);
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "TopLeft"}));
    // Five steps over four buttons end on TopLeft again, so one step back has to wrap round to the
    // last button, BottomRight.
    keys->MoveFocus(-1);
    EXPECT_EQ(Focused(), "BottomRight");
    EXPECT_TRUE(keys->PressFocused());
    EXPECT_EQ(clicked, std::vector<std::string>{"BottomRight"});
}

TEST_F(MenuKeyboardNavigationTest, TheFrameSitsJustBehindTheFocusedButton) {
    // Forwards and backwards, so the frame is taken out from before and from after the button.
    for (int step : {1, 1, 1, -1, -1, 1}) {
        keys->MoveFocus(step);
        const tl::Transform* button = keys->focused()->transform();
        ASSERT_EQ(frame->transform().parent(), button->parent());
        // Taking the frame out can shift the button's index. With BottomRight, frame, TopLeft,
        // BottomLeft, TopRight, the next button TopRight stands at 4, but at 3 once the frame is
        // out, so the frame belongs at 3; put in at 4 it would land after the button.
        EXPECT_EQ(frame->transform().GetSiblingIndex(), button->GetSiblingIndex() - 1) << Focused();
        EXPECT_TRUE(frame->activeSelf());
    }
}

TEST_F(MenuKeyboardNavigationTest, AButtonThatCannotBePressedIsSkipped) {
    // TopRight is second in reading order, so the second step has to pass over it and reach the
    // third button.
    page->transform().Find("TopRight")->gameObject()->GetComponent<tl::Button>()->interactable = false;
    keys->MoveFocus(1);
    keys->MoveFocus(1);
    EXPECT_EQ(Focused(), "BottomLeft");
}

}  // namespace
