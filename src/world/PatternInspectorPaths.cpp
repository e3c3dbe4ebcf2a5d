/*
 * Publishes the pattern manager's counters, its generation mode and the stop point on the train's
 * piece as named inspector values. Each registered function looks the manager up when it is read,
 * so registration may come before the manager exists.
 */
#include "world/PatternInspectorPaths.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/scene/Inspector.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// Throws rather than answering null, so a missing manager can be told from the null that
// stationAhead gives.
PatternManager& Live(const std::string& path) {
    PatternManager* m = PatternManager::Instance();
    if (!m) throw Inspector::NoValue("no live instance for " + path);
    return *m;
}

void Int(const std::string& field, int PatternManager::*member) {
    const std::string path = "PatternManager." + field;
    // The path and member are captured by copy, since the function is run after this call has
    // returned.
    Inspector::Register(path, [path, member] { return json(Live(path).*member); });
}

}  // namespace

void RegisterPatternInspectorPaths() {
    Int("nextPatternId", &PatternManager::nextPatternId);
    Int("currentPatternId", &PatternManager::currentPatternId);
    Int("previousPatternId", &PatternManager::previousPatternId);
    Int("startPatternID", &PatternManager::startPatternID);
    Int("randonNum", &PatternManager::randonNum);
    Int("LapCount", &PatternManager::LapCount);
    Int("trainPatternId", &PatternManager::trainPatternId);
    Int("placedCount", &PatternManager::placedCount);
    Inspector::Register("PatternManager.PatternsGeneration", [] {
        return json(tl::EnumToString(Live("PatternManager.PatternsGeneration").PatternsGeneration));
    });
    Inspector::Register("PatternManager.stationAhead", []() -> json {
        const PatternScript* piece = Live("PatternManager.stationAhead").PieceUnderTrain();
        if (!piece) return nullptr;
        const StationInfo& s = piece->_stationInfo;
        const tl::Collider* trigger = s._StationTrigger.get();
        const tl::GameObject* stop = s._StationStopPoint.get();
        // Either a disabled trigger or a hidden stop marker is enough to count the station as no
        // longer ahead.
        if (!trigger || !stop || !trigger->enabled() || !stop->activeInHierarchy()) return nullptr;
        const glm::vec3 p = stop->transform().position();
        return json::array({p.x, p.y, p.z});
    });
}
