/*
 * Drives the scene runtime frame by frame and checks its callbacks, delayed calls, coroutines,
 * lookups, transforms, templates, scene loads and random numbers. Small components append to the
 * shared g_events log or count their own calls, and the tests compare the result with exact
 * expectations. Waits are checked by counting frames, at sixty to the second where a test gives no
 * frame length. The fixture empties the log before each test; between the phases of one test it is
 * cleared by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Templates.h"
#include "support/EngineFixture.h"

using namespace tl;

namespace {

// Entries keep the order of calls across all objects, so comparing the whole vector also proves
// that nothing extra ran.
std::vector<std::string> g_events;

// The id is read at the time of each call, so Awake logs the default r unless waking is held back
// until another id has been set.
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void FixedUpdate() override { g_events.push_back(id + ".FixedUpdate"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_events.push_back(id + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_events.push_back(id + ".Quit"); }
};

struct FixedCounter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

struct Worker : Component, LazySingleton<Worker> {
    int steps = 0;
    double finishedAt = -1;
    // steps is 1 once the routine has started and 2 once its wait has ended, so a test can tell
    // the phases apart without touching the routine.
    Routine Wait(float seconds, bool realtime) {
        ++steps;
        if (realtime) {
            co_await WaitForSecondsRealtime{seconds};
        } else {
            co_await WaitForSeconds{seconds};
        }
        ++steps;
        finishedAt = Time::time();
    }
    Routine Inner() {
        co_await NextFrame{};
        ++steps;
    }
    Routine Outer() {
        co_await Inner();
        ++steps;
        co_await WaitUntil{[this] { return steps >= 100; }};
        steps = -1;
    }
};

}  // namespace

class RuntimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
};

TEST_F(RuntimeTest, LifecycleRunsInOrder) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    // A frame of 0.02 s holds exactly one fixed step, which is why FixedUpdate appears once. Start
    // waits for this first frame rather than running inside AddComponent.
    Frames(1, 0.02);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    r->SetEnabled(false);
    Frames(1, 0.02);
    r->SetEnabled(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    g_events.clear();
    Engine::Get().SendApplicationPause(true);
    Engine::Get().SendApplicationQuit();
    Destroy(go);
    EXPECT_NE(GameObject::Find("A"), nullptr) << "destruction waits for the end of the frame";
    // With zero elapsed time no fixed step is due, yet Update and LateUpdate still run on the
    // object marked for destruction. OnDisable and OnDestroy come after them.
    Frames(1, 0.0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Pause", "r.Quit", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                  "r.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(RuntimeTest, InactiveObjectsWakeWhenFirstActivated) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "Find sees active objects only";
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(GameObject::Find("C"), child);
}

TEST_F(RuntimeTest, BatchDefersAwakeUntilTheObjectIsWhole) {
    int seenAtAwake = -1;
    struct Probe : Component {
        int* seen = nullptr;
        int value = 0;
        // Dereferences seen, so Awake may run only after the test has set the pointer. Outside a
        // batch it would run inside AddComponent, with seen still null.
        void Awake() override { *seen = value; }
    };
    {
        // Awake is held back until this object goes out of scope at the closing brace.
        Engine::Batch batch;
        auto* p = GameObject::Create("T")->AddComponent<Probe>();
        p->seen = &seenAtAwake;
        p->value = 7;
        EXPECT_EQ(seenAtAwake, -1);
    }
    EXPECT_EQ(seenAtAwake, 7);
}

TEST_F(RuntimeTest, FixedStepsPerFrame) {
    struct Case {
        double dt;
        float scale;
        std::vector<int> steps;
    };
    // The rows fit a fixed step of 0.02 s with the unused rest carried to the next frame. Frames
    // of 0.05 s bring the total to 0.05, 0.10, 0.15 and 0.20 s, or 2, 5, 7 and 10 steps in all,
    // which gives 2, 3, 2, 3 per frame. The scale shortens the frame first: 0.02 s at 0.5 adds
    // 0.01 s, one step every other frame.
    const std::vector<Case> cases = {
        {0.02, 1.0f, {1, 1, 1, 1}},
        {1.0 / 60.0, 1.0f, {0, 1, 1, 1, 1, 1}},
        {0.05, 1.0f, {2, 3, 2, 3}},
        {0.01, 1.0f, {0, 1, 0, 1}},
        {0.5, 1.0f, {16, 17, 16}},  // catch-up is capped at a third of a second per frame
        {0.02, 0.5f, {0, 1, 0, 1}},
        {0.02, 0.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh engine, so that time left over from the case before cannot shift
        // its step pattern.
        Engine::Get().Reset();
        Time::SetTimeScale(c.scale);
        auto* counter = GameObject::Create("F")->AddComponent<FixedCounter>();
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const int before = counter->fixed;
            Engine::Get().Frame(c.dt);
            seen.push_back(counter->fixed - before);
        }
        EXPECT_EQ(seen, c.steps) << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST_F(RuntimeTest, DelayedCallsStallAtTimeScaleZeroUnlessUnscaled) {
    auto* go = GameObject::Create("I");
    auto* r = go->AddComponent<Recorder>();
    int scaled = 0, unscaled = 0, repeating = 0;
    r->Invoke("Scaled", 0.5f, [&] { ++scaled; });
    r->Invoke("Unscaled", 0.5f, [&] { ++unscaled; }, true);
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(r->IsInvoking("Scaled"));
    Time::SetTimeScale(1.0f);
    Frames(31);
    EXPECT_EQ(scaled, 1);

    r->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++repeating; });
    Frames(31);  // a little over half a second
    // 31 frames are about 0.517 s, so the calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s have run and
    // the one at 0.6 s has not.
    EXPECT_EQ(repeating, 5);
    r->CancelInvoke("Tick");
    Frames(30);
    EXPECT_EQ(repeating, 5);

    // A delayed call outlives deactivation, but not destruction.
    r->Invoke("Later", 0.1f, [&] { ++scaled; });
    go->SetActive(false);
    Frames(10);
    EXPECT_EQ(scaled, 2);
    r->Invoke("Never", 0.1f, [&] { ++scaled; });
    Destroy(go);
    Frames(10);
    EXPECT_EQ(scaled, 2);
}

TEST_F(RuntimeTest, RoutinesWaitInScaledOrUnscaledTime) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    w->StartCoroutine(w->Wait(1.0f, false));
    EXPECT_EQ(w->steps, 1) << "a routine runs at once up to its first wait";
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(w->steps, 1);
    Time::SetTimeScale(1.0f);
    // 59 frames are about 0.983 s, just short of the wait; two more make 61, about 1.017 s.
    Frames(59);
    EXPECT_EQ(w->steps, 1);
    Frames(2);
    EXPECT_EQ(w->steps, 2);

    w->steps = 0;
    Time::SetTimeScale(0.0f);
    w->StartCoroutine(w->Wait(0.5f, true));
    Frames(31);
    EXPECT_EQ(w->steps, 2);
}

TEST_F(RuntimeTest, NestedRoutinesAndConditions) {
    auto* w = GameObject::Create("W")->AddComponent<Worker>();
    w->StartCoroutine(w->Outer());
    // Both routines have started, but Inner stops at NextFrame before it counts. The next frame
    // takes steps to 1 in Inner and to 2 in Outer, which then waits for steps to reach 100.
    EXPECT_EQ(w->steps, 0);
    Frames(1);
    EXPECT_EQ(w->steps, 2);  // the inner routine finished, and the outer one carried on
    Frames(5);
    EXPECT_EQ(w->steps, 2);
    w->steps = 100;
    Frames(1);
    EXPECT_EQ(w->steps, -1);
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(RuntimeTest, RoutinesEndWithTheirOwner) {
    auto* go = GameObject::Create("W");
    auto* w = go->AddComponent<Worker>();
    w->StartCoroutine(w->Wait(0.1f, false));
    // Switching the object off and on again must not revive the routine: the 30 frames that follow
    // are 0.5 s, five times its wait, and steps stays at 1.
    go->SetActive(false);
    go->SetActive(true);
    Frames(30);
    EXPECT_EQ(w->steps, 1) << "deactivation stops routines";

    w->StartCoroutine(w->Wait(0.1f, false));
    auto handle = w->StartCoroutine(w->Wait(0.1f, false));
    w->StopCoroutine(handle);
    // Two were started since the reactivation and one was stopped by its handle, so a count of 1
    // also shows that the routine ended by deactivation is gone.
    EXPECT_EQ(Engine::Get().runningRoutines(), 1u);
    Destroy(go);
    Frames(30);
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(RuntimeTest, ThrowingComponentIsLoggedAndSkipped) {
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* r = GameObject::Create("R")->AddComponent<Recorder>();
    (void)r;
    Frames(1, 0.0);
    EXPECT_TRUE(Logged("Thrower.Update failed: boom"));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "r.Update"), g_events.end());
}

TEST_F(RuntimeTest, LookupsAndReferences) {
    auto* a = GameObject::Create("Same");
    auto* b = GameObject::Create("Same");
    b->tag = "Obstacle";
    auto* wa = a->AddComponent<Worker>();
    b->AddComponent<Worker>();
    EXPECT_EQ(GameObject::Find("Same"), a);
    EXPECT_EQ(GameObject::FindWithTag("Obstacle"), b);
    EXPECT_EQ(FindObjectOfType<Worker>(), wa);
    EXPECT_EQ(Worker::Instance(), wa);
    Ref<Worker> ref(wa);
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Worker::Instance(), b->GetComponent<Worker>()) << "an emptied slot searches again";
    EXPECT_EQ(FindObjectsOfType<Worker>().size(), 1u);
}

// A search that found nothing is remembered; each way a component can come into view must
// make the next search look again.
TEST_F(RuntimeTest, FruitlessLookupsLookAgainAfterTheSceneChanges) {
    EXPECT_EQ(FindObjectOfType<Worker>(), nullptr);
    auto* added = GameObject::Create("Added")->AddComponent<Worker>();
    EXPECT_EQ(FindObjectOfType<Worker>(), added) << "a component added after a miss";
    Destroy(added->gameObject());
    Frames(1);
    EXPECT_EQ(FindObjectOfType<Worker>(), nullptr);

    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* late = hidden->AddComponent<Worker>();
    // This miss is remembered while the component already exists, so only the activation below can
    // make the next search look again.
    EXPECT_EQ(FindObjectOfType<Worker>(), nullptr) << "inactive objects are not found";
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Worker>(), late) << "an object activated after a miss";

    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    late->transform()->SetParent(&parent->transform());
    EXPECT_EQ(FindObjectOfType<Worker>(), nullptr) << "moved under an inactive parent";
    // Activity changes here through the parent alone, without a SetActive call on the object, and
    // still has to undo the remembered miss.
    late->transform()->SetParent(nullptr);
    EXPECT_EQ(FindObjectOfType<Worker>(), late) << "moved out again";
}

TEST_F(RuntimeTest, TransformHierarchy) {
    auto* parent = GameObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("C", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    // A quarter turn about Y carries the child's local +Z onto world +X, so (0, 0, 1) becomes (1,
    // 0, 0), and adding the parent's (10, 0, 0) gives x = 11 and z = 0.
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-5f);
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_EQ(parent->transform().Find("C"), &child->transform());
    const glm::vec3 e = EulerToQuat({10, 20, 30}) * glm::vec3(0, 0, 1);
    const glm::vec3 back = QuatToEuler(EulerToQuat({10, 20, 30}));
    EXPECT_NEAR(back.x, 10.0f, 1e-3f);
    EXPECT_NEAR(back.y, 20.0f, 1e-3f);
    EXPECT_NEAR(back.z, 30.0f, 1e-3f);
    EXPECT_GT(e.z, 0.0f);
}

TEST_F(RuntimeTest, TemplatesInstantiateWholeObjects) {
    Templates::Register("Crate", [](GameObject* parent) {
        auto* root = GameObject::Create("Crate", parent);
        // The id is set after AddComponent returns, and the log still reads lid.Awake: Instantiate
        // holds waking back until the builder has set it.
        GameObject::Create("Lid", root)->AddComponent<Recorder>()->id = "lid";
        return root;
    });
    auto* made = Templates::Instantiate("Crate", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(g_events, (std::vector<std::string>{"lid.Awake", "lid.OnEnable"}));
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(Logged("No template named Missing"));
}

TEST_F(RuntimeTest, SceneLoadKeepsOnlySurvivors) {
    int loaded = 0, unloaded = 0;
    SceneManager::Register("First", [] { GameObject::Create("FirstThing"); });
    SceneManager::Register("Second", [] { GameObject::Create("SecondThing")->AddComponent<Recorder>(); });
    const int l1 = SceneManager::AddSceneLoaded([&](const Scene&) { ++loaded; });
    const int l2 = SceneManager::AddSceneUnloaded([&](const Scene&) { ++unloaded; });
    // Both listeners are already in place, so this load counts. First and Second make loaded 2,
    // while unloaded is 1 for First alone.
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    auto* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    EXPECT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First") << "the switch waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(GameObject::Find("FirstThing"), nullptr);
    EXPECT_NE(GameObject::Find("SecondThing"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded"));

    auto op = SceneManager::LoadSceneAsync("First");
    op->allowSceneActivation = false;
    Frames(5);
    // While activation is held back, progress rests at 0.9; the switch needs both the permission
    // and a further frame.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, SceneManager::BuildIndexOf("First"));
    // The listeners hold references to this test's local counters, so they must be removed before
    // those go out of scope. The scene names are taken back as well, since registrations are not
    // tied to the test.
    SceneManager::RemoveListener(l1);
    SceneManager::RemoveListener(l2);
    SceneManager::Unregister("First");
    SceneManager::Unregister("Second");
}

TEST_F(RuntimeTest, RandomRangesAndSeeds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<std::size_t>(i)]);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(1, 4);
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 4) << "the integer maximum is excluded";
        const float f = Random::Range(0.0f, 1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        // The values 1, 2 and 3 are possible; seeing 3 shows that excluding 4 does not also lose
        // the last value below it.
        sawMax |= (v == 3);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
