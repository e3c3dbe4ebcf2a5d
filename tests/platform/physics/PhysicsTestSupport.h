/*
 * Gives physics tests a fixture that builds boxes and bodies, steps the physics world and logs
 * callbacks as text. A test adds objects with Box and Body, attaches recorders with Record, calls
 * Step and then asks Saw or Count about the lines. All recorders made by Record write to the
 * fixture's one events list, so it also shows the order of callbacks across objects.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

// Writes every physics callback it receives as "<object> <event> <other object>".
class CallbackRecorder : public tl::Component {
public:
    // Not owned, and it must outlive the recorder's callbacks. While it is null no lines are
    // written, but collisions still fills.
    std::vector<std::string>* lines = nullptr;
    // Copies from enter events only, so a test can look at the contact after the step.
    std::vector<tl::Collision> collisions;

    void OnTriggerEnter(tl::Collider* other) override { Add("trigger-enter", other); }
    void OnTriggerStay(tl::Collider* other) override { Add("trigger-stay", other); }
    void OnTriggerExit(tl::Collider* other) override { Add("trigger-exit", other); }
    void OnCollisionEnter(const tl::Collision& c) override {
        collisions.push_back(c);
        Add("collision-enter", c.collider);
    }
    void OnCollisionStay(const tl::Collision& c) override { Add("collision-stay", c.collider); }
    void OnCollisionExit(const tl::Collision& c) override { Add("collision-exit", c.collider); }

private:
    void Add(const char* what, tl::Collider* other) {
        // A trigger named Zone entered by Ball gives "Zone trigger-enter Ball". A null other is
        // written as "?".
        if (lines) lines->push_back(name() + " " + what + " " + (other ? other->name() : "?"));
    }
};

class PhysicsTest : public EngineTest {
protected:
    // 50 steps make one simulated second.
    static constexpr float kStep = 0.02f;

    tl::GameObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool trigger = false,
                        tl::GameObject* parent = nullptr) {
        tl::GameObject* g = tl::GameObject::Create(name, parent);
        // pos is a world position in both branches, since local and world are the same for an
        // object without a parent.
        if (parent) {
            g->transform().SetPosition(pos);
        } else {
            g->transform().SetLocalPosition(pos);
        }
        auto* c = g->AddComponent<tl::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return g;
    }
    tl::Rigidbody* Body(tl::GameObject* g, bool kinematic = false) {
        auto* b = g->AddComponent<tl::Rigidbody>();
        b->isKinematic = kinematic;
        return b;
    }
    // Call this before the Step whose callbacks matter, as earlier ones aren't recorded.
    CallbackRecorder* Record(tl::GameObject* g) {
        auto* r = g->AddComponent<CallbackRecorder>();
        r->lines = &events;
        return r;
    }
    void Step(int n = 1) {
        // Steps the physics world directly, without running engine frames.
        for (int i = 0; i < n; ++i) tl::PhysicsWorld::Get().Step(kStep);
    }
    // The whole line has to match, so the object names must be exact.
    bool Saw(const std::string& line) const {
        for (const auto& l : events) {
            if (l == line) return true;
        }
        return false;
    }
    // Tells an event that came once from one that repeats, which Saw can't do.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : events) n += l == line ? 1 : 0;
        return n;
    }

    // Grows over all steps of a test. Each test gets a new fixture and so starts with an empty
    // list.
    std::vector<std::string> events;
};
