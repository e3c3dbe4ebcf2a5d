// GetComponent remembers its answers; these check that what it answers is always what a look
// through the object's components would find.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "support/EngineFixture.h"

using namespace tl;

namespace {

struct Part : Component {};
struct Wheel : Part {};
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// The interface is the second base: its pointer is not the component's address.
struct Horn : Component, Listener {};

}  // namespace

class ComponentLookupTest : public EngineTest {};

TEST_F(ComponentLookupTest, AnswersFollowComponentsAddedAndRemoved) {
    GameObject* g = GameObject::Create("Train");
    EXPECT_EQ(g->GetComponent<Part>(), nullptr);
    EXPECT_EQ(g->GetComponent<Listener>(), nullptr);
    auto* wheel = g->AddComponent<Wheel>();
    EXPECT_EQ(g->GetComponent<Part>(), wheel) << "a class derived from the one asked for counts";
    EXPECT_EQ(g->GetComponent<Wheel>(), wheel);
    auto* horn = g->AddComponent<Horn>();
    Listener* listener = g->GetComponent<Listener>();
    ASSERT_EQ(listener, static_cast<Listener*>(horn));
    listener->heard = 3;
    EXPECT_EQ(horn->heard, 3);
    auto* part = g->AddComponent<Part>();
    EXPECT_EQ(g->GetComponent<Part>(), wheel) << "the first in order, not the newest";
    Destroy(wheel);
    EXPECT_EQ(g->GetComponent<Part>(), wheel) << "a component goes at the end of the frame";
    Frames(1);
    EXPECT_EQ(g->GetComponent<Part>(), part);
    EXPECT_EQ(g->GetComponent<Wheel>(), nullptr);
    Destroy(horn);
    Frames(1);
    EXPECT_EQ(g->GetComponent<Listener>(), nullptr);
    EXPECT_EQ(g->GetComponentInParent<Part>(), part);
}
