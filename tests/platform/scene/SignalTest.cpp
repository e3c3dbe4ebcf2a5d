/*
 * Checks who hears a Signal and when, and that a Provided type answers only through its current
 * source. Each listener belongs to a GameObject and falls silent once that object is destroyed or
 * disconnected. The listeners write into locals of the test, so order and count can be compared
 * after each Raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Signal.h"
#include "support/EngineFixture.h"

namespace {

class SignalTest : public EngineTest {};

TEST_F(SignalTest, ListenersRunInTheOrderTheyConnectedUntilTheirOwnerIsDestroyed) {
    tl::Signal<int> signal;
    std::vector<std::string> heard;
    tl::GameObject* first = tl::GameObject::Create("first");
    tl::GameObject* second = tl::GameObject::Create("second");
    signal.Connect(first, [&](int v) { heard.push_back("first " + std::to_string(v)); });
    signal.Connect(second, [&](int v) { heard.push_back("second " + std::to_string(v)); });
    signal.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));

    tl::Destroy(first);
    // Destruction takes effect at the end of a frame, so without this one the first listener would
    // still be heard.
    Frames(1);
    heard.clear();
    signal.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2"}));
    EXPECT_EQ(signal.ListenerCount(), 1u);

    signal.Disconnect(second);
    signal.Raise(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2"}));
}

TEST_F(SignalTest, AListenerConnectedOrDroppedWhileRaisingChangesOnlyLaterRaises) {
    tl::Signal<> signal;
    tl::GameObject* owner = tl::GameObject::Create("owner");
    tl::GameObject* late = tl::GameObject::Create("late");
    int ownerCalls = 0;
    int lateCalls = 0;
    signal.Connect(owner, [&] {
        ++ownerCalls;
        // Only the first call changes the list, and the second Raise shows the result.
        if (ownerCalls == 1) {
            signal.Connect(late, [&] { ++lateCalls; });
            signal.Disconnect(owner);
        }
    });
    signal.Raise();
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    signal.Raise();
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

struct Answer : tl::Provided<Answer> {
    int value = 0;
};

TEST(ProvidedTest, AnswersNothingUntilProvidedThenWhatTheSourceFinds) {
    EXPECT_EQ(Answer::Current(), nullptr);
    Answer answer{{}, 42};
    Answer::Provide([&answer] { return &answer; });
    ASSERT_NE(Answer::Current(), nullptr);
    EXPECT_EQ(Answer::Current()->value, 42);
    // The source belongs to the type, not to the test, and it refers to a local, so it must be
    // cleared before the test ends.
    Answer::Provide(nullptr);
    EXPECT_EQ(Answer::Current(), nullptr);
}

}  // namespace
