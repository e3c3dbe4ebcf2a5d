// Page groups, element animations and the press effects of menu buttons.
#include <gtest/gtest.h>

#include "widgets/ButtonAnimation.h"
#include "widgets/ButtonAnims.h"
#include "widgets/MoveEffectHandler.h"
#include "widgets/MoveUIBase.h"
#include "widgets/UIButtonClickAnimation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

using tl::GameObject;
using tl::UiFactory;

namespace {

// Positions given to the factory are offsets from the middle of the canvas, which lies at (960,
// 540) in world units. An element placed at {100, 0} therefore rests at x 1060. The tests count 60
// frames to the second.
class InterfaceAnimationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiFactory::CreateCanvas("Canvas");
    }
    // Builds like a scene does: every component wakes once the object is complete.
    template <class Fill>
    GameObject* Build(Fill&& fill) {
        // The batch lives until fill has returned and holds back the waking of the new components.
        // Without it a MoveUIBase would wake inside AddComponent, before its direction, time or
        // addValue are set, and would take its starting place from the defaults.
        tl::Engine::Batch batch;
        return fill();
    }
    GameObject* canvas = nullptr;
};

TEST_F(InterfaceAnimationTest, ASlideFromTheLeftStartsOneUnitOutAndComesBack) {
    MoveUIBase* m = nullptr;
    GameObject* page = Build([&] {
        GameObject* p = UiFactory::CreateObject("Page", canvas);
        p->AddComponent<ButtonAnims>();
        GameObject* e = UiFactory::CreateImage("Element", p, {100, 0}, {50, 50});
        m = e->AddComponent<MoveUIBase>();
        m->xDir = true;
        m->left = true;
        m->time = 0.5f;
        return p;
    });
    const float rest = 960.0f + 100.0f;
    // For a slide, _val holds the resting coordinate on the chosen axis. The start is addValue
    // away from it, here the default of 1 towards the left.
    EXPECT_EQ(m->_val, rest);
    EXPECT_EQ(m->addValue, 1);
    EXPECT_EQ(m->transform()->position().x, rest - 1.0f);
    page->GetComponent<ButtonAnims>()->CallAllAnims();
    // Half a second of slide is 30 frames. The exact comparison holds because the last step sets
    // the end value itself.
    Frames(30);
    EXPECT_EQ(m->transform()->position().x, rest);
    page->GetComponent<ButtonAnims>()->ReverseAll();
    Frames(30);
    EXPECT_EQ(m->transform()->position().x, rest - 1.0f);
}

TEST_F(InterfaceAnimationTest, SlidesFollowTheirSideAndDefaultsFillIn) {
    struct Case {
        bool xDir, yDir, left, up;
        glm::vec2 start;  // offset from the resting place at creation
        glm::vec2 exit;   // offset after the exit
    };
    const Case cases[] = {
        {true, false, false, false, {40, 0}, {1, 0}},
        {false, true, false, true, {0, 40}, {0, 1}},
        {false, true, false, false, {0, -40}, {0, -1}},
    };
    for (const Case& c : cases) {
        MoveUIBase* m = nullptr;
        Build([&] {
            GameObject* e = UiFactory::CreateImage("E", canvas, {0, 0}, {10, 10});
            m = e->AddComponent<MoveUIBase>();
            m->xDir = c.xDir;
            m->yDir = c.yDir;
            m->left = c.left;
            m->up = c.up;
            // Only the way in uses this distance; the way out is a single unit. In the first case
            // the element starts at x 1000, rests at 960 and leaves to 961.
            m->addValue = 40;
            return e;
        });
        // Neither field was set, so both have been filled with 1. That is why each slide below
        // takes 60 frames.
        EXPECT_EQ(m->time, 1.0f);
        EXPECT_EQ(m->alphaVal, 1.0f);
        const glm::vec2 rest(960, 540);
        EXPECT_EQ(glm::vec2(m->transform()->position()), rest + c.start);
        m->CallStart();
        Frames(60);
        EXPECT_EQ(glm::vec2(m->transform()->position()), rest);
        m->Reverse();
        Frames(60);
        EXPECT_EQ(glm::vec2(m->transform()->position()), rest + c.exit);
    }
}

TEST_F(InterfaceAnimationTest, AFadingTextIsInvisibleUntilItsGroupPlays) {
    MoveUIBase* m = nullptr;
    GameObject* page = Build([&] {
        GameObject* p = UiFactory::CreateObject("Page", canvas);
        p->AddComponent<ButtonAnims>();
        GameObject* t = UiFactory::CreateText("Title", p, "Level 3", {0, 0}, {400, 80});
        m = t->AddComponent<MoveUIBase>();
        // Makes the fade work on the Text of the object; without it the Image is used, as in the
        // picture test below.
        m->IsText = true;
        m->alphaFade = true;
        m->alphaVal = 0.8f;
        m->time = 0.5f;
        m->_textColor = tl::Color(1.0f, 0.5f, 0.0f, 1.0f);
        return p;
    });
    auto* label = m->GetComponent<tl::Text>();
    // The colour comes from _textColor, but its alpha of 1 is replaced by 0 until the fade runs.
    EXPECT_EQ(label->color, tl::Color(1.0f, 0.5f, 0.0f, 0.0f));
    const glm::vec3 rest = m->transform()->position();
    // Nothing starts by itself here, because the group's mb_IsOnStart is not set.
    Frames(20);
    EXPECT_EQ(label->color.a, 0.0f);
    page->GetComponent<ButtonAnims>()->CallAllAnims();
    Frames(15);
    // Half of the 30 frames gives half of alphaVal: 0.8 * 0.5 = 0.4. The fade is even over time
    // and ends at 0.8, not at full alpha.
    EXPECT_NEAR(label->color.a, 0.4f, 1e-4f);
    Frames(15);
    EXPECT_EQ(label->color.a, 0.8f);
    EXPECT_EQ(label->color.r, 1.0f);
    EXPECT_EQ(m->transform()->position(), rest);  // a fade does not slide
    page->GetComponent<ButtonAnims>()->ReverseAll();
    Frames(30);
    EXPECT_EQ(label->color.a, 0.0f);
}

TEST_F(InterfaceAnimationTest, APictureFadesAndAPopUpGrowsFromItsStartScale) {
    MoveUIBase* fade = nullptr;
    MoveUIBase* pop = nullptr;
    Build([&] {
        GameObject* f = UiFactory::CreateImage("Picture", canvas, {0, 0}, {10, 10});
        f->GetComponent<tl::Image>()->color = tl::Color(1, 1, 1, 0.0f);
        fade = f->AddComponent<MoveUIBase>();
        fade->alphaFade = true;
        fade->time = 0.5f;
        GameObject* p = UiFactory::CreateImage("Pop", canvas, {0, 0}, {10, 10});
        pop = p->AddComponent<MoveUIBase>();
        pop->popup = true;
        // For a pop-up, _val is the scale to start from, not a resting coordinate as it is for
        // slides.
        pop->_val = 0.2f;
        pop->time = 0.5f;
        pop->delay = 0.5f;
        pop->effectType = tl::Ease::OutBack;
        return f;
    });
    fade->CallStart();
    pop->CallStart();
    EXPECT_EQ(pop->transform()->localScale(), glm::vec3(0.2f, 0.2f, 1.0f));  // waits small during its delay
    // These 30 frames cover the whole fade and also the pop-up's delay of 0.5 s. The next 30 are
    // its growth, which ends at exactly 1 although OutBack swings past its target on the way.
    Frames(30);
    EXPECT_EQ(fade->GetComponent<tl::Image>()->color.a, 1.0f);
    Frames(30);
    EXPECT_EQ(pop->transform()->localScale(), glm::vec3(1.0f));
    fade->Reverse();  // back to the picture's alpha at creation, then hidden
    Frames(30);
    EXPECT_EQ(fade->GetComponent<tl::Image>()->color.a, 0.0f);
}

TEST_F(InterfaceAnimationTest, AGroupCollectsItsActiveElementsOnCreationAndDimsTheScreen) {
    ButtonAnims* group = nullptr;
    GameObject* dim = nullptr;
    Build([&] {
        dim = UiFactory::CreatePanel("Dim", canvas);
        // Off at first, so that the check after CallAllAnims shows that the group turned it on.
        dim->GetComponent<tl::Image>()->SetEnabled(false);
        GameObject* p = UiFactory::CreateObject("PopUp", canvas);
        group = p->AddComponent<ButtonAnims>();
        group->blackScreen = true;
        group->_blackTexture = dim;
        for (const char* n : {"A", "B", "Hidden"}) {
            GameObject* e = UiFactory::CreateImage(n, p, {0, 0}, {10, 10});
            auto* m = e->AddComponent<MoveUIBase>();
            m->xDir = true;
            // Made inactive inside the batch, before the group wakes and collects its elements, so
            // two of the three are counted.
            if (std::string(n) == "Hidden") e->SetActive(false);
        }
        return p;
    });
    // Asked to show before its first frame.
    EXPECT_EQ(group->_buttons.size(), 2u);
    group->CallAllAnims();
    EXPECT_TRUE(dim->GetComponent<tl::Image>()->enabled());
    Frames(60);
    EXPECT_EQ(GameObject::Find("A")->transform().position().x, 960.0f);
    group->ReverseAll();
    // Checked without running a frame: the dimming goes at the call and does not wait for the
    // elements to slide out.
    EXPECT_FALSE(dim->GetComponent<tl::Image>()->enabled());
    EXPECT_TRUE(group->firstTime);
}

TEST_F(InterfaceAnimationTest, AGroupCanPlayByItselfAtItsFirstTick) {
    MoveUIBase* m = nullptr;
    Build([&] {
        GameObject* p = UiFactory::CreateObject("Page", canvas);
        p->AddComponent<ButtonAnims>()->mb_IsOnStart = true;
        GameObject* e = UiFactory::CreateImage("E", p, {0, 0}, {10, 10});
        m = e->AddComponent<MoveUIBase>();
        m->yDir = true;
        m->time = 0.5f;
        return p;
    });
    // One frame more than the 30 of the slide, since the group starts it only at its first tick.
    Frames(31);
    EXPECT_EQ(m->transform()->position().y, 540.0f);
}

TEST_F(InterfaceAnimationTest, SlideInThenOutAgain) {
    MoveUIBase* m = nullptr;
    Build([&] {
        GameObject* e = UiFactory::CreateImage("Toast", canvas, {0, 0}, {10, 10});
        m = e->AddComponent<MoveUIBase>();
        m->xDir = true;
        m->time = 0.5f;
        return e;
    });
    m->CallWithReverse();
    Frames(30);
    EXPECT_EQ(m->transform()->position().x, 960.0f);
    // The way in ends at frame 30 and the way out begins at frame 90, so the element is still at
    // rest here. Another 30 frames bring it to 961, one unit to the right because left is not set.
    Frames(60);  // out again 1.5 s after the start
    EXPECT_EQ(m->transform()->position().x, 960.0f);
    Frames(30);
    EXPECT_EQ(m->transform()->position().x, 961.0f);
}

class PressEffectTest : public UiTest {};

// The button's name decides its resting scale: 1.2 for the three driving buttons and 1.0 for Play.
// A press adds 0.2 to that in each case.
TEST_F(PressEffectTest, TheDrivingButtonsRestLargerThanTheOthers) {
    struct Case {
        const char* name;
        float pressed;
        float rest;
    };
    const Case cases[] = {{"Horn", 1.4f, 1.2f}, {"Halt", 1.4f, 1.2f}, {"Reverse", 1.4f, 1.2f}, {"Play", 1.2f, 1.0f}};
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    for (const Case& c : cases) {
        GameObject* b = UiFactory::CreateButton(c.name, canvas, c.name, {0, 0}, {200, 100});
        b->AddComponent<UIButtonClickAnimation>();
        Frames(1);
        tl::Input::InjectTouch(0, tl::TouchPhase::Began, {960, 540});
        Frames(1);
        EXPECT_FLOAT_EQ(b->transform().localScale().x, c.pressed) << c.name;
        tl::Input::InjectTouch(0, tl::TouchPhase::Ended, {960, 540});
        Frames(1);  // the release: the settling starts with the next frame
        // Settling takes 15 frames in all. After 8 of them the scale has already dropped below the
        // rest, and the other 7 bring it back up to it.
        Frames(8);
        // A slight overshoot past the rest on the way back.
        EXPECT_LT(b->transform().localScale().x, c.rest) << c.name;
        Frames(7);
        EXPECT_FLOAT_EQ(b->transform().localScale().x, c.rest) << c.name;
        // All these buttons lie in the middle of the screen, where the touches land. Hiding the
        // finished one keeps it from taking the touch meant for the next.
        b->SetActive(false);
    }
}

TEST_F(PressEffectTest, AQuickSecondPressIsNotUndoneByTheFirstRelease) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* b = UiFactory::CreateButton("Play", canvas, "Play", {0, 0}, {200, 100});
    b->AddComponent<UIButtonClickAnimation>();
    // The tap leaves a settling under way. The second press comes before it is over and has to end
    // it, or it would pull the scale down to 1.0 under the finger.
    Tap({960, 540});
    tl::Input::InjectTouch(0, tl::TouchPhase::Began, {960, 540});
    // Longer than the 15 frames of settling, so a leftover from the first release would have shown
    // itself by now.
    Frames(20);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.2f);
}

TEST_F(PressEffectTest, TheShrinkEffectWorksOnAPausedGame) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* b = UiFactory::CreateButton("Resume", canvas, "Resume", {0, 0}, {200, 100});
    auto* effect = b->AddComponent<ButtonAnimation>();
    effect->Scalval = glm::vec3(1.1f);
    // With the time scale at 0, scaled time stands still. The effect has to run without it, or
    // buttons on a pause screen would not react.
    tl::Time::SetTimeScale(0.0f);
    tl::Input::InjectTouch(0, tl::TouchPhase::Began, {960, 540});
    Frames(3);
    EXPECT_TRUE(effect->mb_btnDown);
    // Only x and y change. The z scale stays 1, even after the release, although Scalval has 1.1
    // in z as well.
    EXPECT_EQ(b->transform().localScale(), glm::vec3(0.9f, 0.9f, 1.0f));
    tl::Input::InjectTouch(0, tl::TouchPhase::Ended, {960, 540});
    Frames(3);
    EXPECT_FALSE(effect->mb_btnDown);
    EXPECT_EQ(b->transform().localScale(), glm::vec3(1.1f, 1.1f, 1.0f));
}

// Derived for Build and the canvas only; the tests of the base fixture are not run again for it.
class MoveEffectHandlerTest : public InterfaceAnimationTest {};

TEST_F(MoveEffectHandlerTest, SlidesInFromItsSideEveryTimeItIsShown) {
    struct Case {
        eMOVE_MODE mode;
        glm::vec2 from;
    };
    const Case cases[] = {{eMOVE_MODE::Up, {0, 1000}}, {eMOVE_MODE::Down, {0, -1000}},
                          {eMOVE_MODE::Left, {-1000, 0}}, {eMOVE_MODE::Right, {1000, 0}}};
    for (const Case& c : cases) {
        MoveEffectHandler* h = nullptr;
        GameObject* e = Build([&] {
            GameObject* g = UiFactory::CreateImage("Banner", canvas, {100, 50}, {10, 10});
            h = g->AddComponent<MoveEffectHandler>();
            h->_moveMode = c.mode;
            h->moveTime = 0.5f;
            h->moveDelay = 0.25f;
            return g;
        });
        const glm::vec2 rest(1060, 590);
        // The stored position is the offset on the canvas, while rest is in world units: 960 + 100
        // and 540 + 50.
        EXPECT_EQ(h->_InitialPosition, glm::vec3(100, 50, 0));
        EXPECT_EQ(glm::vec2(e->transform().position()), rest + c.from);
        // The 0.25 s of delay are 15 frames, during which the element waits at its side. The 30
        // frames after that are the move.
        Frames(15);
        EXPECT_EQ(glm::vec2(e->transform().position()), rest + c.from);
        Frames(30);
        EXPECT_EQ(glm::vec2(e->transform().position()), rest);
        // Shown again half-way through: it starts over from its side.
        e->SetActive(false);
        e->SetActive(true);
        // The delay counts again after each showing: 15 frames of waiting and 15 of the 30 frames
        // of moving, so the element is still under way.
        Frames(30);
        EXPECT_NE(glm::vec2(e->transform().position()), rest);
        Frames(15);
        EXPECT_EQ(glm::vec2(e->transform().position()), rest);
        e->SetActive(false);
    }
}

}  // namespace
