// One fixed step of a level-sized world: a train of an engine (eight wheels) and four
// carriages on a 6 km line, 2 000 trigger zones along the line, 200 solid colliders beside
// it, and 10 kinematic bodies (road traffic) moving near it. The goal is under 50 us a step
// on one core.

#include <benchmark/benchmark.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/RailWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"

namespace {

constexpr float kLineLength = 6000.0f;

struct World {
    tl::RailVehicle* train = nullptr;
    std::vector<tl::Rigidbody*> traffic;
    std::vector<tl::Rigidbody*> wheels;
};

tl::GameObject* BoxObject(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger,
                          tl::GameObject* parent = nullptr) {
    tl::GameObject* g = tl::GameObject::Create(name, parent);
    if (parent) {
        g->transform().SetLocalPosition(pos);
    } else {
        g->transform().SetPosition(pos);
    }
    auto* c = g->AddComponent<tl::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return g;
}

World Build() {
    tl::Engine::Get().Reset();
    World w;
    tl::Engine::Batch batch;
    tl::GameObject* line = tl::GameObject::Create("Line");
    line->AddComponent<tl::RailTrack>()->AddStraight(kLineLength / 2).AddCurve(3000, 10).AddStraight(kLineLength / 2);

    // Zones across the line every 3 m, of a few sizes, the way a level strings them out.
    for (int i = 0; i < 2000; ++i) {
        const float z = 20.0f + 2.9f * static_cast<float>(i);
        BoxObject("Zone" + std::to_string(i), glm::vec3(0, 1.5f, z), glm::vec3(6, 4, 1 + float(i % 5)), true);
    }
    // Buildings, platforms and signal posts beside the line.
    for (int i = 0; i < 200; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        BoxObject("Solid" + std::to_string(i), glm::vec3(side * (6.0f + float(i % 3)), 2, 15.0f + 29.0f * float(i)),
                  glm::vec3(3, 4, 8), false);
    }
    // Road traffic: cars driving beside the line.
    for (int i = 0; i < 10; ++i) {
        tl::GameObject* car = BoxObject("Car" + std::to_string(i), glm::vec3(-12, 1, 100.0f + 40.0f * float(i)),
                                        glm::vec3(2, 1.5f, 4), false);
        car->tag = "Obstacle";
        auto* b = car->AddComponent<tl::Rigidbody>();
        b->isKinematic = true;
        w.traffic.push_back(b);
    }
    // The train.
    tl::GameObject* root = tl::GameObject::Create("Train_1");
    root->transform().SetPosition(glm::vec3(0, 0, 60));
    w.train = root->AddComponent<tl::RailVehicle>();
    tl::GameObject* engine = BoxObject("Engine", glm::vec3(0, 2, 0), glm::vec3(3, 4, 16), false, root);
    engine->AddComponent<tl::Rigidbody>()->mass = 9000;
    BoxObject("EngineTrigger", glm::vec3(0, 0, 7.5f), glm::vec3(2, 2, 1), true, engine);
    for (int i = 0; i < 8; ++i) {
        tl::GameObject* wheel = tl::GameObject::Create("Wheel" + std::to_string(i), engine);
        wheel->transform().SetLocalPosition(glm::vec3(0, -1.5f, 6.0f - 1.7f * float(i)));
        auto* b = wheel->AddComponent<tl::Rigidbody>();
        b->mass = 500;
        b->maxAngularVelocity = 100;
        wheel->AddComponent<tl::RailWheel>()->radius = 0.5f;
        w.wheels.push_back(b);
    }
    for (int c = 0; c < 4; ++c) {
        tl::GameObject* car = BoxObject("Compartment" + std::to_string(c + 1),
                                        glm::vec3(0, 2, -17.5f - 19.0f * float(c)), glm::vec3(3, 4, 18), false, root);
        car->AddComponent<tl::Rigidbody>()->mass = 7000;
    }
    return w;
}

void BM_PhysicsStep(benchmark::State& state) {
    World w = Build();
    tl::PhysicsWorld& world = tl::PhysicsWorld::Get();
    world.Step(0.02f);
    w.train->SetSpeed(30.0f);
    float direction = 1.0f;
    std::uint64_t step = 0;
    for (auto _ : state) {
        // Drive on, and turn back before either end of the line.
        const double at = w.train->routePosition();
        if (at > kLineLength - 200.0) direction = -1.0f;
        if (at < 100.0) direction = 1.0f;
        for (tl::Rigidbody* wheel : w.wheels) wheel->AddRelativeTorque(glm::vec3(direction * 400.0f, 0, 0));
        if (w.train->speed() * direction < 25.0f) w.train->SetSpeed(30.0f * direction);
        const float t = static_cast<float>(step++) * 0.02f;
        for (std::size_t i = 0; i < w.traffic.size(); ++i) {
            const float z = 100.0f + 40.0f * float(i) + std::fmod(t * 15.0f, 3000.0f);
            w.traffic[i]->MovePosition(glm::vec3(-12, 1, z));
        }
        world.Step(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["pairs"] = static_cast<double>(world.pairCount());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same world stepped through the engine's frame at 50 frames a second: every component's
// FixedUpdate and Update, then the physics step.
void BM_FrameWithPhysics(benchmark::State& state) {
    World w = Build();
    tl::Engine::Get().Frame(0.02);
    w.train->SetSpeed(30.0f);
    for (auto _ : state) {
        const double at = w.train->routePosition();
        if (at > kLineLength - 200.0) w.train->SetSpeed(-30.0f);
        if (at < 100.0) w.train->SetSpeed(30.0f);
        tl::Engine::Get().Frame(0.02);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FrameWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
