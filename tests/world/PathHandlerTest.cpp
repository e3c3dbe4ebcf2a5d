/*
 * Checks how a path mover carries an object along a list of points in its four run modes. The
 * fixture places three points and a separate object to move, and the test samples the object's
 * position after one and after three seconds. Tweens are kept outside the scene, so they are reset
 * along with it between cases.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"
#include "world/PathHandler.h"

namespace {

class PathHandlerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
    }
    // A mover over three points 10 m apart, run in `mode` over 2 s.
    tl::GameObject* Make(PathHandler::RunMode mode) {
        // The object starts 50 m to the side of the path, so finding it at x = 0 later proves that
        // the handler moved it there.
        tl::GameObject* g = tl::GameObject::Create("Boat");
        g->transform().SetPosition(glm::vec3(-50.0f, 0.0f, 0.0f));
        auto* handler = tl::GameObject::Create("Path")->AddComponent<PathHandler>();
        handler->transformObject = g;
        handler->mSpeed = 2.0f;
        handler->mode = mode;
        for (int k = 0; k < 3; ++k) {
            tl::GameObject* p = tl::GameObject::Create("P" + std::to_string(k));
            p->transform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f * static_cast<float>(k)));
            handler->path.emplace_back(p);
        }
        return g;
    }
    float Z(tl::GameObject* g) { return g->transform().position().z; }
};

TEST_F(PathHandlerTest, EachRunModeMovesOrHoldsTheObjectAsItSays) {
    struct Case {
        PathHandler::RunMode mode;
        float zAfterOneSecond, zAfterThreeSeconds;
        bool logsComplete;
    };
    // The path is 20 m long and takes 2 s, so a moving object is at 10 m after one second. After
    // three, ON_COMPLETE rests at the end, while LOOP is halfway through its next run. The other
    // two modes hold at the start.
    const Case cases[] = {
        {PathHandler::RunMode::ON_COMPLETE, 10.0f, 20.0f, true},
        {PathHandler::RunMode::LOOP, 10.0f, 10.0f, false},
        {PathHandler::RunMode::ONCE, 0.0f, 0.0f, false},
        {PathHandler::RunMode::REMOVE, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        tl::GameObject* g = Make(c.mode);
        Frames(60);
        EXPECT_NEAR(Z(g), c.zAfterOneSecond, 0.6f) << static_cast<int>(c.mode);
        // Every mode puts the object on the path's first point.
        EXPECT_NEAR(g->transform().position().x, 0.0f, 1e-4f);
        Frames(120);
        EXPECT_NEAR(Z(g), c.zAfterThreeSeconds, 0.6f) << static_cast<int>(c.mode);
        EXPECT_EQ(Logged("OnPathComplete"), c.logsComplete) << static_cast<int>(c.mode);
        tl::Engine::Get().Reset();
        tl::Tween::Reset();
        // Moves the log's starting mark past this case; otherwise the completion logged by
        // ON_COMPLETE would still be found in the LOOP case.
        logStart = tl::Log::LineCount();
    }
}

}  // namespace
