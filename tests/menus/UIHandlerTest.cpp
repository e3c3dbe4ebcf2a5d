/*
 * Checks how the menu moves between pages: which page it opens on, what page requests and back
 * presses do to the history, and when the exit pop-up is offered. The fixture builds one handler
 * with pages numbered 0 to 4 and judges the outcome by which page objects are active. The opening
 * page comes from a global index, so tests that need a certain page set it before calling Start.
 */
#include "menus/UIHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Five plain pages and an exit pop-up: enough to show which page is up after any walk.
class UIHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The index is global and outlives the fixture, so TearDown puts this value back to keep
        // one test from choosing the next one's opening page.
        savedIndex = GlobalVariables::iMenuEnableIndex;
        ui = tl::GameObject::Create("UIHandler")->AddComponent<UIHandler>();
        for (int id = 0; id <= 4; ++id) {
            tl::GameObject* page = tl::GameObject::Create("Page" + std::to_string(id));
            ui->UIObject_.push_back({page->name, id, tl::Ref<tl::GameObject>(page)});
        }
        tl::GameObject* popUp = tl::GameObject::Create("ExitPopUp");
        popUp->SetActive(false);
        ui->exitPopUp = popUp;
    }
    void TearDown() override {
        GlobalVariables::iMenuEnableIndex = savedIndex;
        EngineTest::TearDown();
    }

    // The one page on show, -1 when none or more than one.
    int Shown() const {
        // -1 also means that no active page has been met yet. With pages 0 and 3 both up, shown
        // becomes 0, then page 3 finds it taken and the answer is -1.
        int shown = -1;
        for (const UIObject& p : ui->UIObject_) {
            if (!p._object->activeSelf()) continue;
            if (shown != -1) return -1;
            shown = p.ID;
        }
        return shown;
    }

    UIHandler* ui = nullptr;
    int savedIndex = 0;
};

TEST_F(UIHandlerTest, OpensOnThePageTheRunLastAskedFor) {
    for (int index : {0, 2, 3}) {
        SCOPED_TRACE(index);
        GlobalVariables::iMenuEnableIndex = index;
        // The same handler is started three times, so each start must also hide the page before:
        // if page 0 stayed up beside page 2, Shown() would give -1.
        ui->Start();
        EXPECT_EQ(Shown(), index);
        EXPECT_EQ(ui->currentPage, index);
    }
}

// A walk of page requests (>= 0) and back presses (-1), then where the menu stands.
struct Walk {
    const char* what;
    int openOn;
    std::vector<int> steps;
    int page;
    bool exitOffered;
    // Oldest page first, with the current page last: opening on 0 and stepping 3, 4, back leaves
    // {0, 3}.
    std::vector<int> history;
};

class PageWalk : public UIHandlerTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(PageWalk, EndsOnTheRightPage) {
    const Walk& w = GetParam();
    GlobalVariables::iMenuEnableIndex = w.openOn;
    ui->Start();
    for (int step : w.steps) {
        if (step < 0) ui->GoBack();
        else ui->RequestToEnableObject(step);
    }
    EXPECT_EQ(Shown(), w.page);
    EXPECT_EQ(ui->currentPage, w.page);
    EXPECT_EQ(ui->exitPopUpShown(), w.exitOffered);
    // The whole history is compared because walks can end on the same page with different ways
    // back.
    EXPECT_EQ(ui->pageHistory, w.history);
}

INSTANTIATE_TEST_SUITE_P(
    UIHandler, PageWalk,
    ::testing::Values(
        Walk{"deep walk, back one page at a time", 0, {3, 4, -1}, 3, false, {0, 3}},
        Walk{"deep walk, back to the main page", 0, {3, 4, -1, -1}, 0, false, {0}},
        Walk{"back on the main page offers to leave", 0, {3, 4, -1, -1, -1}, 0, true, {0}},
        Walk{"back again closes the offer, and again offers it", 0, {3, -1, -1, -1, -1}, 0, true, {0}},
        Walk{"a page's own back button cuts the walk back", 0, {3, 4, 3, 0, -1}, 0, true, {0}},
        Walk{"store from two pages deep returns where it came from", 0, {3, 4, 2, -1}, 4, false, {0, 3, 4}},
        Walk{"opened on the store, back goes to the main page", 2, {-1}, 0, false, {0}},
        Walk{"opened after a race, back goes to the main page", 3, {-1, -1}, 0, true, {0}},
        Walk{"many presses never leave the main page", 0, {3, 4, -1, -1, -1, -1, -1, -1, -1}, 0, true, {0}}),
    [](const ::testing::TestParamInfo<Walk>& info) { return "Walk" + std::to_string(info.index); });

TEST_F(UIHandlerTest, AnUnknownPageHidesEveryPageAndSaysSo) {
    ui->Start();
    ui->RequestToEnableObject(42);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(ui->previousPage, 0);
    EXPECT_TRUE(Logged("no menu page with ID 42"));
    ui->GoBack();
    EXPECT_EQ(Shown(), 0) << "the back key still finds the way";
}

TEST(UIHandlerSky, ADrawOfFiftyOrMorePicksTheSecondSky) {
    // 49 and 50 sit on either side of the switch, so an edge moved by one fails here.
    for (const auto& [draw, sky] : std::vector<std::pair<int, std::size_t>>{{0, 0}, {49, 0}, {50, 1}, {99, 1}})
        EXPECT_EQ(UIHandler::SkyFor(draw), sky) << draw;
}

}  // namespace
