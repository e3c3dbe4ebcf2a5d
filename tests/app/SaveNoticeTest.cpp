/*
 * Checks the on-screen notice about failed saving inside the test process, without starting the
 * game. The fixture loads a scene filled by one button and installs the notice over it. The tests
 * then report and clear failures through SaveStatus, run a frame so that the notice can follow,
 * and look at its canvas and title. SaveStatus and SceneManager keep state that outlives a test,
 * so both are reset before and after each one.
 */
#include <gtest/gtest.h>

#include "app/SaveNotice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SaveStatus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/EngineFixture.h"

namespace {

using tl::SaveStatus;

class SaveNoticeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SaveStatus::Reset();
        tl::SceneManager::ResetState();
        // A scene with a button right where the notice sits.
        auto scene = [] {
            tl::GameObject* canvas = tl::UiFactory::CreateCanvas("SceneCanvas", 5);
            tl::GameObject* b = tl::UiFactory::CreateButton("UnderTheNotice", canvas, "", {0, 0}, {1920, 1080});
            // Stretched over its canvas, the button lies under the notice wherever the panel is
            // placed, which the touch test relies on.
            tl::RectTransform::Of(b)->Stretch();
        };
        tl::SceneManager::Register("First", scene);
        tl::SceneManager::Register("Second", scene);
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow("First"));
        // Installed after the first scene is up. The pointer is kept so that later Install calls
        // can be shown to return this same notice.
        notice = SaveNotice::Install();
    }
    void TearDown() override {
        SaveStatus::Reset();
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
    }
    bool Shown() const {
        tl::GameObject* g = tl::GameObject::Find(SaveNotice::kObjectName);
        // A notice object that cannot be found counts as not shown.
        return g && g->GetComponent<tl::Canvas>()->IsShown();
    }
    std::string Title() const {
        return tl::GameObject::Find(SaveNotice::kTitleName)->GetComponent<tl::Text>()->text;
    }

    SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, ShowsWhileSavingFailsInEverySceneAndHidesOnceItWorks) {
    Frames(2);
    EXPECT_FALSE(Shown()) << "nothing to say";
    EXPECT_EQ(SaveNotice::Install(), notice) << "one notice";

    SaveStatus::Report("/data/prefs.sqlite3", SaveStatus::Cause::ReadOnly, "attempt to write a readonly database");
    Frames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Title(), "Progress cannot be saved: the data folder is read-only");

    // Loading another scene replaces the first one's objects, while the failure stays reported.
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Second"));
    Frames(1);
    EXPECT_TRUE(Shown()) << "the notice survives scene loads";
    EXPECT_EQ(SaveNotice::Install(), notice);

    // Failures are kept by path. The full disk is reported while the read-only store is still
    // failing, then the store is cleared, so the title has to move on to the failure that is left.
    // Only clearing that one too hides the notice.
    SaveStatus::Report("/data/GameData.dat", SaveStatus::Cause::Full, "write: No space left on device");
    SaveStatus::Clear("/data/prefs.sqlite3");
    Frames(1);
    EXPECT_EQ(Title(), "Progress cannot be saved: the disk is full");
    SaveStatus::Clear("/data/GameData.dat");
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(SaveNoticeTest, DrawsAboveTheSceneButTakesNoTouches) {
    SaveStatus::Report("/data/prefs.sqlite3", SaveStatus::Cause::Other, "disk I/O error");
    Frames(1);
    // Brings the layout up to date, so that the panel's rectangle read below is its real place on
    // the screen.
    tl::Canvas::ForceUpdateCanvases();
    const auto order = tl::Canvas::DrawOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->gameObject()->name, SaveNotice::kObjectName) << "drawn last, over every scene canvas";
    const tl::Rect shown = tl::RectTransform::Of(tl::GameObject::Find("SaveNoticePanel"))->screenRect();
    EXPECT_GT(shown.width, 0.0f);
    EXPECT_LE(shown.yMax(), static_cast<float>(tl::Screen::height()));
    // Touches the middle of the panel, where the notice and the button overlap.
    tl::GameObject* hit = tl::EventSystem::Raycast(shown.center());
    ASSERT_NE(hit, nullptr);
    // Compared by ancestry and not by name, so a hit on a part inside the button counts as well.
    EXPECT_TRUE(hit->transform().IsChildOf(&tl::GameObject::Find("UnderTheNotice")->transform()))
        << "a finger on the notice reaches the control under it, not " << hit->name;
}

}  // namespace
