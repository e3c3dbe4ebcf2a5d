/*
 * On Start, puts a scenery object on the first point of its path and, in two of the four modes,
 * sends it along the rest by tween.
 */
#include "world/PathHandler.h"

#include "platform/scene/Log.h"
#include "platform/tween/Tween.h"

void PathHandler::Start() {
    tl::GameObject* target = transformObject.get();
    std::vector<glm::vec3> points;
    for (auto& p : path)
        if (tl::GameObject* g = p.get()) points.push_back(g->transform().position());
    if (!target || points.empty()) return;
    target->transform().SetPosition(points.front());
    if (mode != RunMode::ON_COMPLETE && mode != RunMode::LOOP) return;
    // A single point leaves nowhere to travel, so the object just stands there.
    if (points.size() < 2) return;
    auto tween = tl::Tween::MovePath(target, points, mSpeed);
    tween.setOrientToPath(true).setLookAhead(0.1f).setEase(tl::Ease::Linear);
    if (mode == RunMode::LOOP) tween.setLoopRestart();
    else tween.setOnComplete([] { tl::Log::Info("OnPathComplete"); });
}
