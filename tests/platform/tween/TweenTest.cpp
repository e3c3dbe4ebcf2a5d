/*
 * Checks easing curves and tweens by stepping the engine a counted number of frames and reading
 * back positions, scales, colours and callback counts. A frame lasts 1/60 s, so the frame counts
 * follow from the durations: 0.5 s is 30 frames and 0.25 s is 15. End values are compared for
 * exact equality, while values part-way allow for rounding. Several tests stop one frame short of
 * the end first, so that finishing early fails as well as finishing late.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiFixture.h"

using tl::Ease;
using tl::GameObject;
using tl::LoopType;
using tl::Tween;

namespace {

class TweenTest : public UiTest {};

// Written out by hand: a new Ease is covered by the tests that loop over this list once it is
// added here.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,     Ease::OutQuint,
    Ease::InOutQuint, Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InExpo,      Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,      Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(tl::EaseValue(e, 0.0f), 0.0f) << tl::EnumToString(e);
        EXPECT_EQ(tl::EaseValue(e, 1.0f), 1.0f) << tl::EnumToString(e);
        // Progress outside 0 to 1 is held at the ends, so a long frame that runs past the duration
        // cannot push a value beyond its target.
        EXPECT_EQ(tl::EaseValue(e, -2.0f), 0.0f) << tl::EnumToString(e);
        EXPECT_EQ(tl::EaseValue(e, 7.0f), 1.0f) << tl::EnumToString(e);
        // Near the ends the curves are continuous with their end values.
        EXPECT_NEAR(tl::EaseValue(e, 0.999f), 1.0f, 0.05f) << tl::EnumToString(e);
        // The tolerance has little slack: the usual circular out-curve, sqrt(1 - (1 - t)^2),
        // already reaches about 0.045 at t = 0.001.
        EXPECT_NEAR(tl::EaseValue(e, 0.001f), 0.0f, 0.05f) << tl::EnumToString(e);
    }
    EXPECT_NEAR(tl::EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(tl::EaseValue(Ease::OutBack, 0.8f), 1.0f);  // the overshoot
    EXPECT_LT(tl::EaseValue(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(tl::EaseValue(Ease::OutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, ATweenReachesItsTargetExactlyAtItsTimeUnderEachEase) {
    for (Ease e : kAllEases) {
        GameObject* g = GameObject::Create("Mover");
        g->transform().SetPosition({0.1f, -3.3f, 7.0f});
        // Most of these numbers have no exact float form, so start + (target - start) may miss the
        // target by a rounding step. The exact comparison below needs the last step to land on the
        // target itself.
        const glm::vec3 target{12.7f, 0.3f, -1.9f};
        int completions = 0;
        Tween::Move(g, target, 0.5f).setEase(e).setOnComplete([&completions] { ++completions; });
        Frames(29);
        EXPECT_EQ(completions, 0) << tl::EnumToString(e);
        Frames(1);  // 30 frames of 1/60 s: exactly 0.5 s
        EXPECT_EQ(completions, 1) << tl::EnumToString(e);
        EXPECT_EQ(g->transform().position(), target) << tl::EnumToString(e);
        // Frames after the end show that completion is reported once and that the finished tween
        // leaves the position alone.
        Frames(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(g->transform().position(), target);
        tl::Engine::Get().Destroy(g);
        Frames(1);
    }
}

TEST_F(TweenTest, EndValuesAreExactForEveryKindOfTween) {
    GameObject* g = GameObject::Create("G");
    auto* image = g->AddComponent<tl::Image>();
    image->color = tl::Color(0.3f, 0.3f, 0.3f, 0.7f);
    float value = 0.0f;
    glm::vec3 vector{0.0f};
    Tween::Value(g, 0.1f, 0.7f, 0.25f).setEase(Ease::OutElastic).setOnUpdate([&value](float v) { value = v; });
    Tween::Value(g, glm::vec3(1, 2, 3), glm::vec3(-4, 0.1f, 9), 0.25f).setOnUpdateVector([&vector](const glm::vec3& v) { vector = v; });
    Tween::ScaleX(g, 3.3f, 0.25f).setEase(Ease::InOutBack);
    Tween::RotateLocal(g, {90, 0, 0}, 0.25f).setEase(Ease::OutBounce);
    Tween::ColorTo(g, tl::Color(0.9f, 0.1f, 0.5f, 0.7f), 0.25f).setEase(Ease::InOutSine);
    Frames(15);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(vector, glm::vec3(-4, 0.1f, 9));
    EXPECT_EQ(g->transform().localScale().x, 3.3f);
    EXPECT_EQ(g->transform().localRotation(), tl::EulerToQuat({90, 0, 0}));
    EXPECT_EQ(image->color, tl::Color(0.9f, 0.1f, 0.5f, 0.7f));
    // All five tweens ended in the same frame, and each must have left the running list by then.
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    GameObject* g = GameObject::Create("G");
    Tween::MoveX(g, 10.0f, 0.5f).setDelay(0.5f);
    Frames(15);
    g->transform().SetPosition({4, 1, 0});  // moved while the tween waits
    Frames(15);
    EXPECT_EQ(g->transform().position().x, 4.0f);
    Frames(15);
    // Half-way from 4 to 10 is 7; a start value read when the tween was created would have been 0
    // and given 5 here.
    EXPECT_FLOAT_EQ(g->transform().position().x, 7.0f);
    EXPECT_EQ(g->transform().position().y, 1.0f);  // the other axes stay free
    Frames(15);
    EXPECT_EQ(g->transform().position().x, 10.0f);
}

TEST_F(TweenTest, AGivenStartValueShowsAtOnce) {
    GameObject* g = GameObject::Create("G");
    // setFrom moves the object at once, not when the delay ends, so it does not show at its old
    // place while waiting. The delay takes 120 frames and the move 60, which makes the 180 stepped
    // below.
    Tween::MoveY(g, 0.0f, 1.0f).setFrom(1000.0f).setDelay(2.0f);
    EXPECT_EQ(g->transform().position().y, 1000.0f);
    Frames(60);
    EXPECT_EQ(g->transform().position().y, 1000.0f);
    Frames(120);
    EXPECT_EQ(g->transform().position().y, 0.0f);
}

TEST_F(TweenTest, PingPongLoopsComeBack) {
    GameObject* g = GameObject::Create("G");
    int done = 0;
    // The count is of single passes, not round trips: 2 means 30 frames out and 30 back, with
    // completion reported after the second.
    Tween::MoveLocalX(g, 8.0f, 0.5f).setLoopPingPong(2).setEase(Ease::InOutCubic).setOnComplete([&done] { ++done; });
    Frames(30);
    EXPECT_EQ(g->transform().localPosition().x, 8.0f);
    EXPECT_EQ(done, 0);
    Frames(15);
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, 4.0f);
    Frames(15);
    EXPECT_EQ(g->transform().localPosition().x, 0.0f);
    EXPECT_EQ(done, 1);

    GameObject* h = GameObject::Create("H");
    Tween::ScaleY(h, 3.0f, 0.25f).setLoopType(LoopType::PingPong);  // no count: for ever
    // An odd number of passes ends at the target, 3; the eighth pass brings the scale back to its
    // starting 1.
    Frames(15 * 7);
    EXPECT_EQ(h->transform().localScale().y, 3.0f);
    Frames(15);
    EXPECT_EQ(h->transform().localScale().y, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(h));
}

TEST_F(TweenTest, RestartLoopsPlayTheirCount) {
    GameObject* g = GameObject::Create("G");
    int done = 0;
    Tween::MoveLocalZ(g, 6.0f, 0.5f).setLoopCount(3).setOnComplete([&done] { ++done; });
    // One whole pass of 30 frames and half of the next. All three passes need 90 frames, so after
    // 44 more, at frame 89, completion must still be outstanding.
    Frames(45);
    EXPECT_FLOAT_EQ(g->transform().localPosition().z, 3.0f);  // half-way through the second pass
    Frames(44);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g->transform().localPosition().z, 6.0f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStall) {
    GameObject* paused = GameObject::Create("Paused");
    GameObject* menu = GameObject::Create("Menu");
    Tween::MoveX(paused, 1.0f, 0.5f);
    Tween::MoveX(menu, 1.0f, 0.5f).setIgnoreTimeScale();
    tl::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(paused->transform().position().x, 0.0f);
    EXPECT_EQ(menu->transform().position().x, 1.0f);
    tl::Time::SetTimeScale(1.0f);
    // The stalled tween needs its full 30 frames from here, as no time built up for it while the
    // scale was zero.
    Frames(30);
    EXPECT_EQ(paused->transform().position().x, 1.0f);
}

TEST_F(TweenTest, CancellingAnObjectsTweensStopsThem) {
    GameObject* g = GameObject::Create("G");
    GameObject* other = GameObject::Create("Other");
    int done = 0;
    int updates = 0;
    Tween::MoveX(g, 10.0f, 1.0f).setOnComplete([&done] { ++done; });
    Tween::Value(g, 0.0f, 1.0f, 1.0f).setOnUpdate([&updates](float) { ++updates; });
    Tween::MoveX(other, 10.0f, 1.0f);
    Frames(30);
    const float x = g->transform().position().x;
    Tween::Cancel(g);
    EXPECT_FALSE(Tween::IsTweening(g));
    const int updatesBefore = updates;
    // Runs past the 60 frames the tweens would have needed, so one that was still alive would have
    // moved, updated or completed.
    Frames(60);
    EXPECT_EQ(g->transform().position().x, x);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(other->transform().position().x, 10.0f);

    Tween::ScaleZ(g, 2.0f, 1.0f).setOnComplete([&done] { ++done; });
    // With true as the second argument, cancelling also runs the completion callback, which the
    // plain Cancel above did not.
    Tween::Cancel(g, true);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweensQuietly) {
    GameObject* g = GameObject::Create("G");
    int done = 0;
    Tween::Move(g, {1, 1, 1}, 0.5f).setOnComplete([&done] { ++done; });
    Frames(5);
    tl::Engine::Get().Destroy(g);
    Frames(40);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenStillEnds) {
    GameObject* g = GameObject::Create("G");
    // The exception must not escape the frame loop. The tween lasts 6 frames and 10 are stepped,
    // so the test accepts an end either at the first throw or at the normal time.
    Tween::Value(g, 0.0f, 1.0f, 0.1f).setOnUpdate([](float) { throw std::runtime_error("update broke"); });
    Frames(10);
    EXPECT_TRUE(Logged("update broke"));
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, NothingToColourEndsTheTweenWithALogLine) {
    GameObject* g = GameObject::Create("Bare");
    const tl::TweenHandle h = Tween::Alpha(g, 0.0f, 1.0f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Logged("Bare"));
    auto* label = g->AddComponent<tl::TextMesh>();
    Tween::Alpha(g, 0.25f, 0.5f);
    Frames(30);
    EXPECT_EQ(label->color.a, 0.25f);
}

TEST_F(TweenTest, PathsEndOnTheLastPointAndFaceTheWay) {
    GameObject* g = GameObject::Create("G");
    const std::vector<glm::vec3> path{{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}};
    int done = 0;
    Tween::MovePath(g, path, 2.0f).setOrientToPath().setLookAhead(0.1f).setOnComplete([&done] { ++done; });
    Frames(6);
    EXPECT_LT(g->transform().position().z, 10.0f);
    EXPECT_GT(g->transform().forward().z, 0.9f);  // heading up the first leg
    // The frame in which the curve passes the third point is not fixed, so the smallest distance
    // over the remaining 114 frames is kept. The straight legs measure about 10, 14.1 and 10,
    // roughly 0.3 a frame over 120 frames, so 0.5 leaves room for the point falling between two
    // frames.
    float nearest = 1e9f;
    for (int i = 0; i < 114; ++i) {
        Frames(1);
        nearest = std::min(nearest, glm::length(g->transform().position() - glm::vec3(10, 0, 20)));
    }
    EXPECT_LT(nearest, 0.5f);  // the curve passes through the points
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g->transform().position(), glm::vec3(20, 0, 20));
    // At the end no path is left ahead to look at, so the heading has to stay that of the last
    // leg.
    EXPECT_GT(g->transform().forward().x, 0.9f);  // heading along the last leg
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameStartsWithTheNextOne) {
    struct Starter : tl::Component {
        bool started = false;
        void Update() override {
            // Without this flag each frame's Update would start another tween.
            if (started) return;
            started = true;
            Tween::MoveX(gameObject(), 1.0f, 1.0f / 6.0f);
        }
    };
    GameObject* g = GameObject::Create("G");
    g->AddComponent<Starter>();
    Frames(1);  // the tween is made in this frame's update
    // The tween needs 10 frames and the one that created it does not count: it is unfinished after
    // frame 10 and done at frame 11.
    Frames(9);
    EXPECT_LT(g->transform().position().x, 1.0f);
    Frames(1);
    EXPECT_EQ(g->transform().position().x, 1.0f);
}

TEST_F(TweenTest, PausedTweensWaitAndHandlesOfFinishedTweensDoNothing) {
    GameObject* g = GameObject::Create("G");
    tl::TweenHandle h = Tween::MoveX(g, 1.0f, 0.5f);
    h.pause();
    Frames(60);
    EXPECT_EQ(g->transform().position().x, 0.0f);
    h.resume();
    Frames(30);
    EXPECT_EQ(g->transform().position().x, 1.0f);
    EXPECT_FALSE(h.IsRunning());
    // Calls on a finished tween's handle can still be chained, but must not bring the tween back,
    // even when asked to loop for ever.
    h.setDelay(3.0f).setLoopForever().cancel();
    EXPECT_EQ(Tween::runningCount(), 0u);
}

}  // namespace
