// The frame loop visits only components with work in each pass; these check that it still
// behaves exactly like a walk over every component in creation order.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "support/EngineFixture.h"

using namespace tl;

namespace {

// The log that every component below writes to. Its order is what the tests compare, so it has to
// be cleared before each stretch of frames under test.
std::vector<std::string> g_seen;

// Logs its name before it runs onUpdate, so whatever the hook causes comes later in the log. The
// id may be set after AddComponent because Start waits for the next frame.
struct Updater : Component {
    std::string id;
    std::function<void()> onUpdate;
    void Start() override { g_seen.push_back(id + ".Start"); }
    void Update() override {
        g_seen.push_back(id + ".Update");
        if (onUpdate) onUpdate();
    }
};

struct StartOnly : Component {
    std::string id;
    void Start() override { g_seen.push_back(id + ".Start"); }
};

struct FixedOnly : Component {
    void FixedUpdate() override { g_seen.push_back("fixed"); }
};

struct LateOnly : Component {
    void LateUpdate() override { g_seen.push_back("late"); }
};

struct Base : Component {
    void Update() override { g_seen.push_back("base"); }
};
struct Derived : Base {};

class Hidden : public Component {
    void Update() override { g_seen.push_back("hidden"); }
};

struct TriggerExitOnly : Component {
    void OnTriggerExit(Collider*) override {}
};
struct CollisionStayOnly : Component {
    void OnCollisionStay(const Collision&) override {}
};
// Takes its contact callback from the base and adds its own Update, so both flags must be set
// together.
struct ContactsFromBase : TriggerExitOnly {
    void Update() override {}
};

// Start has no flag of its own: a component with nothing but Start counts as having no work in the
// passes.
static_assert(CallbacksOf<StartOnly>() == 0);
static_assert(CallbacksOf<TriggerExitOnly>() == kCallsContacts, "any one contact callback counts");
static_assert(CallbacksOf<CollisionStayOnly>() == kCallsContacts);
static_assert(CallbacksOf<ContactsFromBase>() == (kCallsUpdate | kCallsContacts));
static_assert(CallbacksOf<FixedOnly>() == kCallsFixedUpdate);
static_assert(CallbacksOf<LateOnly>() == kCallsLateUpdate);
static_assert(CallbacksOf<Derived>() == kCallsUpdate, "a base class's Update counts");
// Tests the one bit rather than equality, so it says nothing about the other flags.
static_assert(CallbacksOf<Hidden>() & kCallsUpdate, "a private Update cannot be seen, so it counts");

// Makes a new object named after the id unless one is given. The order of these calls is the
// creation order that the tests expect to see.
Updater* MakeUpdater(const std::string& id, GameObject* on = nullptr) {
    auto* u = (on ? on : GameObject::Create(id))->AddComponent<Updater>();
    u->id = id;
    return u;
}

}  // namespace

class FramePassesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_seen.clear();
    }
};

TEST_F(FramePassesTest, EachCallbackRunsAndStartsComeInCreationOrderAmongUpdates) {
    auto* a = MakeUpdater("a");
    auto* s = GameObject::Create("s")->AddComponent<StartOnly>();
    s->id = "s";
    auto* b = MakeUpdater("b");
    GameObject::Create("f")->AddComponent<FixedOnly>();
    GameObject::Create("l")->AddComponent<LateOnly>();
    GameObject::Create("h")->AddComponent<Hidden>();
    // a and b start before this frame's Update; s too, in its place between them.
    Frames(1, 0.02);
    // The starts come first, then one fixed step for the 0.02 seconds, then the updates and last
    // the late update, although "f" and "l" were created before "h".
    EXPECT_EQ(g_seen, (std::vector<std::string>{"a.Start", "s.Start", "b.Start", "fixed", "a.Update", "b.Update",
                                                "hidden", "late"}));
    g_seen.clear();
    a->SetEnabled(false);
    b->SetEnabled(false);
    Frames(1, 0.02);
    // The starts do not repeat, and "s" leaves no trace because it has nothing to do after its
    // Start.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"fixed", "hidden", "late"}));
}

TEST_F(FramePassesTest, AComponentSwitchedBackOnKeepsItsPlace) {
    auto* a = MakeUpdater("a");
    MakeUpdater("b");
    Frames(1);
    // Two frames run without "a", so it returns to a pass that has already gone on without it. It
    // must still come before "b", and without a second Start.
    a->gameObject()->SetActive(false);
    Frames(2);
    a->gameObject()->SetActive(true);
    g_seen.clear();
    Frames(1);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(FramePassesTest, ChangesDuringAPassAffectOnlyThoseStillAhead) {
    // Each case changes something from inside the Update of "mid", then compares that frame and
    // the one after it.
    struct Case {
        const char* what;
        bool lateOff;  // "early" starts switched off; "late" too when this is set
        std::function<void(Updater* early, Updater* late)> act;  // done by "mid" in its Update
        std::vector<std::string> thisFrame, nextFrame;
    };
    const std::vector<Case> cases = {
        {"switching on one behind waits for the next frame", false,
         [](Updater* early, Updater*) { early->SetEnabled(true); },
         {"mid.Update", "late.Update"},
         {"early.Update", "mid.Update", "late.Update"}},
        {"switching on one ahead counts this frame", true,
         [](Updater*, Updater* late) { late->SetEnabled(true); },
         {"mid.Update", "late.Update"},
         {"mid.Update", "late.Update"}},
        {"switching one ahead off and on again keeps it", false,
         [](Updater*, Updater* late) {
             // "late" is still ahead in the running pass, so it must be neither dropped nor run
             // twice.
             late->SetEnabled(false);
             late->SetEnabled(true);
         },
         {"mid.Update", "late.Update"},
         {"mid.Update", "late.Update"}},
        {"switching off one ahead skips it", false,
         [](Updater*, Updater* late) { late->gameObject()->SetActive(false); },
         {"mid.Update"},
         {"mid.Update"}},
        {"one ahead that is destroyed still has this frame: destruction waits for its end", false,
         [](Updater*, Updater* late) { Destroy(late->gameObject()); },
         {"mid.Update", "late.Update"},
         {"mid.Update"}},
        {"a component added now waits for the next frame", false,
         [](Updater*, Updater*) { MakeUpdater("new"); },
         {"mid.Update", "late.Update"},
         {"new.Start", "mid.Update", "late.Update", "new.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the objects of the case before, whose updaters would otherwise write to this
        // log as well.
        Engine::Get().Reset();
        // Creation order decides who is behind "mid" and who is ahead of it, so these three lines
        // must keep their order.
        auto* early = MakeUpdater("early");
        auto* mid = MakeUpdater("mid");
        auto* late = MakeUpdater("late");
        // Lets all three start while they are switched on, so the logs compared below hold no
        // Start of theirs.
        Frames(1);
        early->SetEnabled(false);
        if (c.lateOff) late->SetEnabled(false);
        bool once = true;
        // Acts in the first of the two frames only; otherwise the case that adds a component would
        // add another in the second. The captured locals outlive both frames, which run within
        // this loop body.
        mid->onUpdate = [&] {
            if (once) c.act(early, late);
            once = false;
        };
        g_seen.clear();
        Frames(1);
        EXPECT_EQ(g_seen, c.thisFrame);
        g_seen.clear();
        Frames(1);
        EXPECT_EQ(g_seen, c.nextFrame);
    }
}

TEST_F(FramePassesTest, AStartThatMakesComponentsStartsThemInTheSamePass) {
    struct Maker : Component {
        void Start() override {
            g_seen.push_back("maker.Start");
            // Adds to the components while the start pass is going through them, so that pass has
            // to cope with growing as it runs.
            MakeUpdater("made");
        }
    };
    GameObject::Create("m")->AddComponent<Maker>();
    Frames(1);
    // Made during the start pass, after the maker: it starts in that pass, and since it was
    // there before the Update pass began, it updates in this frame too.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"maker.Start", "made.Start", "made.Update"}));
}
