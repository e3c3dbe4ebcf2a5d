/*
 * Turns the positions a level gives along its line into trigger zones, signals, scenery, opening
 * views and weather effects. The builder's methods read level_ for what to build and line_ for
 * where it goes, and hang the results under the shared parents zones_, world_ and theme_, which
 * have to exist first. A zone carries the state or script to act on, while Look gives an object
 * its appearance by a key. Signals take the most wiring: each is tied to a breach zone, and a
 * light signal also to its alert box and, where the level asks for one, to a release zone.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "models/LevelLook.h"
#include "data/levels/LevelValidator.h"
#include "scenes/levels/LevelFileToGame.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "world/TrainStaticCamera.h"
#include "world/AITrainSignalHandler.h"
#include "world/InstructionTriggerScript.h"
#include "world/TrainSignalController.h"
#include "world/TrainSignalHandler.h"
#include "world/TriggerPropertiesForTrain.h"

// The trigger zones, signals and scenery of a level scene (the traffic and crossings are in
// LevelSceneTraffic.cpp).

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Offsets to the left of the line are negative, so a signal 3.2 out on the left is placed at -3.2.
float SideSign(LineSide side) { return side == LineSide::Left ? -1.0f : 1.0f; }

// Turns about the vertical axis only, so a sloping direction still gives an upright object.
// Forward is +z: (0, 0, 1) gives no turn and (1, 0, 0) gives 90 degrees. A zero vector also gives
// no turn.
glm::quat Heading(const glm::vec3& direction) {
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
}

// Turns to the target's heading first, then tips about the turned x axis. The pitch is negated
// because a positive turn about x tips +z downward: a target 45 degrees above has d.y of about
// 0.707 and needs -45 degrees.
glm::quat LookAt(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    // Two points this close give no direction, and normalizing a zero vector would put NaN into
    // the rotation, so the answer is no turn at all.
    if (glm::length(d) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    d = glm::normalize(d);
    // Rounding can leave a normalized component just past 1, where asin returns NaN.
    const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
    return Heading(d) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

}  // namespace

// Apart from the tutorial's, zone names end in the index from the level's own list, which keeps
// zones of one kind apart under zones_. The signs, tunnels and camera points that belong to a zone
// carry the same index.
void LevelSceneBuilder::BuildZones() {
    for (std::size_t i = 0; i < level_.speedLimits.size(); ++i) {
        const LevelSpeedLimit& s = level_.speedLimits[i];
        GameObject* z = PointZone("SpeedLimiter_" + std::to_string(i), zones_, s.at, eTRIGGER_STATE::SpeedLimiter);
        // The limit goes on the component that PointZone has already put on the zone, because
        // PointZone itself takes only a name, a parent, a place and a state.
        z->GetComponent<TriggerPropertiesForTrain>()->SpeedLimit = s.limit;
        Look(Place("SpeedSign_" + std::to_string(i), theme_, LinePoint{s.at, 3.2f, 0.0f}), "sign.speed",
             glm::vec3(0.8f, 2.5f, 0.1f), s.limit);
    }
    for (std::size_t i = 0; i < level_.hornZones.size(); ++i) {
        const LineStretch& h = level_.hornZones[i];
        StretchZone("Horn_" + std::to_string(i), zones_, h.from, h.to, eTRIGGER_STATE::Horn);
        Look(Place("HornSign_" + std::to_string(i), theme_, LinePoint{h.from, 3.2f, 0.0f}), "sign.horn",
             glm::vec3(0.8f, 2.5f, 0.1f));
    }
    for (std::size_t i = 0; i < level_.cameras.size(); ++i) {
        const LevelCameraZone& c = level_.cameras[i];
        const std::string n = std::to_string(i);
        PointZone("StaticCameraEntry_" + n, zones_, c.stretch.from, eTRIGGER_STATE::StaticCameraEntry);
        PointZone("StaticCameraExit_" + n, zones_, c.stretch.to, eTRIGGER_STATE::StaticCameraExit);
        // The entry zone is found again by the name it was given two lines up, so the two strings
        // must change together. Only the entry carries the camera settings; the exit has just its
        // state.
        GameObject* entry = zones_->transform().Find("StaticCameraEntry_" + n)->gameObject();
        auto* view = entry->AddComponent<TrainStaticCamera>();
        view->cameraMode = ToGame(c.mode);
        // The point is optional: without one, the view gets its mode but no transform from here.
        if (c.point) {
            GameObject* p = Place("StaticCameraPoint_" + n, world_, *c.point);
            // The camera faces the spot on the line level with itself, 1.5 up, so it looks
            // straight across the track. A point 10 to the side and 4 high looks 10 across and 2.5
            // down.
            p->transform().SetRotation(LookAt(line_.Place(*c.point), line_.Place(c.point->at, 0.0f, 1.5f)));
            view->_currentTransform = p;
        }
    }
    for (std::size_t i = 0; i < level_.tunnels.size(); ++i) {
        const LineStretch& t = level_.tunnels[i];
        const std::string n = std::to_string(i);
        PointZone("TunnelStaticCameraEntry_" + n, zones_, t.from, eTRIGGER_STATE::TunnelStaticCameraEntry);
        PointZone("TunnelStaticCameraExit_" + n, zones_, t.to, eTRIGGER_STATE::TunnelStaticCameraExit);
        // The tunnel is one piece, placed at the start of its stretch with the stretch's length as
        // its depth: from 300 to 420 gives 120. The end must therefore lie beyond the start.
        Look(Place("Tunnel_" + n, theme_, LinePoint{t.from, 0.0f, 0.0f}), "tunnel", glm::vec3(10.0f, 8.0f, t.to - t.from));
    }
    for (std::size_t i = 0; i < level_.weather.size(); ++i) {
        const LevelWeather& w = level_.weather[i];
        const bool snow = w.kind == LevelWeather::Kind::Snow;
        const std::string n = std::to_string(i);
        PointZone((snow ? "SnowEffectOn_" : "RainEffectOn_") + n, zones_, w.from,
                  snow ? eTRIGGER_STATE::SnowEffectOn : eTRIGGER_STATE::RainEffectOn);
        // A weather entry with no end gets no off zone of its own.
        if (w.to)
            PointZone((snow ? "SnowEffectOff_" : "RainEffectOff_") + n, zones_, *w.to,
                      snow ? eTRIGGER_STATE::SnowEffectOff : eTRIGGER_STATE::RainEffectOff);
    }
    for (std::size_t i = 0; i < level_.tutorial.size(); ++i) {
        const LevelTutorialZone& t = level_.tutorial[i];
        const e_INSTRUCTION_TRIGGER hint = ToGame(t.kind);
        // The zone's own state is None because the hint travels in the script added below. The
        // name comes from the hint and not from an index, so two zones with the same hint share a
        // name.
        GameObject* z = PointZone("Instruction_" + EnumToString(hint), zones_, t.at, eTRIGGER_STATE::None);
        z->AddComponent<InstructionTriggerScript>()->mTriggerState = hint;
    }
}

// Red sits 0.6 above green, in the signal's own space, and the last argument of Look picks the
// variant: 0 for red, 1 for green. A light signal calls this twice, for its glows and for its
// lamps, so each glow shares its lamp's position.
std::pair<GameObject*, GameObject*> LevelSceneBuilder::SignalLights(GameObject* signal, const std::string& red,
                                                                   const std::string& green, const std::string& look) {
    GameObject* r = GameObject::Create(red, signal);
    GameObject* g = GameObject::Create(green, signal);
    r->transform().SetLocalPosition(glm::vec3(0.0f, 4.4f, 0.0f));
    g->transform().SetLocalPosition(glm::vec3(0.0f, 3.8f, 0.0f));
    Look(r, look, glm::vec3(0.3f), 0);
    Look(g, look, glm::vec3(0.3f), 1);
    return {r, g};
}

// Gathers what the handler of a light signal works with. The breach zone must already have its
// BoxCollider, and the glows must come red first, in the order SignalLights returns them.
TrainSignalHandler* LevelSceneBuilder::LightSignal(GameObject* signal, e_TRAIN_SIGNAL aspect,
                                                   std::pair<GameObject*, GameObject*> glows, Collider* alert,
                                                   GameObject* breach) {
    const auto [red, green] = SignalLights(signal, "SignalRed", "SignalGreen", "signal.lamp");
    auto* handler = signal->AddComponent<TrainSignalHandler>();
    handler->mCurrentSignal = aspect;
    handler->SignalEffect = {glows.first, glows.second};
    handler->mg_signalRed = red;
    handler->mg_signalGreen = green;
    handler->_trainAlertEntryCollider = alert;
    handler->_trainAlertExitCollider = breach->GetComponent<BoxCollider>();
    return handler;
}

void LevelSceneBuilder::BuildSignals() {
    for (const LevelSignal& s : level_.signals) {
        const float sign = SideSign(s.side);
        GameObject* signal = Place("Signal_" + s.id, world_, LinePoint{s.at, sign * 3.2f, 0.0f});
        const bool light = s.kind == LevelSignal::Kind::Light;
        Look(signal, light ? "signal.light" : "signal.semaphore", glm::vec3(0.5f, 5.0f, 0.5f), static_cast<int>(ToGame(s.aspect)));
        // Without a breach position of its own, the signal is breached where it stands. Both kinds
        // of signal take this zone's box as their exit collider, so it is made before the kinds
        // part ways.
        GameObject* breach =
            PointZone("TrainSignalAlertExit_" + s.id, zones_, s.breachAt.value_or(s.at), eTRIGGER_STATE::TrainSignalAlertExit);
        const auto [redGlow, greenGlow] = SignalLights(signal, "RedGlow", "GreenGlow", "signal.glow");

        if (!light) {
            // A semaphore shows its aspect from the start; a red one clears by its own timer.
            GameObject* arm = GameObject::Create("SemaphoreArm", signal);
            arm->transform().SetLocalPosition(glm::vec3(0.0f, 4.5f, 0.0f));
            Look(arm, "signal.arm", glm::vec3(0.2f, 1.5f, 0.1f));
            auto* semaphore = signal->AddComponent<TrainSignalController>();
            semaphore->mg_signalIndicator = arm;
            semaphore->mCurrentSignal = ToGame(s.aspect);
            semaphore->mf_TargetTime = s.clearAfter;
            semaphore->mb_IsEnableUpdate = s.aspect == SignalAspect::Red;
            semaphore->SignalEffect = {redGlow, greenGlow};
            semaphore->_trainAlertExitCollider = breach->GetComponent<BoxCollider>();
            continue;
        }

        // The signal's own box is its alert zone: the trains' handlers find the signal on the
        // object of the zone they entered.
        signal->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::TrainSignalAlert;
        auto* alert = signal->AddComponent<BoxCollider>();
        alert->SetIsTrigger(true);
        // A collider's centre is in its object's own space, while the alert point is on the line,
        // so the point is converted. This needs the signal to be in place already. For a signal
        // 3.2 to the right on straight track, with the alert 100 before it, the centre comes out
        // 3.2 to the left and 100 back.
        alert->SetCenter(signal->transform().InverseTransformPoint(line_.Place(s.alertAt, 0.0f, kZoneHeight / 2.0f)));
        alert->SetSize(glm::vec3(LevelValidator::kZoneWidth, kZoneHeight, kPointZoneDepth));
        TrainSignalHandler* handler = LightSignal(signal, ToGame(s.aspect), {redGlow, greenGlow}, alert, breach);
        handler->multiplayerSignalTime = s.raceClearAfter;

        if (!s.release) continue;
        // The release zone lies across the path of the computer-driven train that clears the
        // signal.
        glm::vec3 along = line_.At(s.release->point.at).Forward();
        // The line's own direction is only the fallback. A train with this id and at least two
        // waypoints replaces it with the direction from its first waypoint to its last; one
        // waypoint alone would give a zero vector.
        for (const LevelAiTrain& t : level_.aiTrains) {
            if (t.id == s.release->train && t.waypoints.size() >= 2)
                along = line_.Place(t.waypoints.back()) - line_.Place(t.waypoints.front());
        }
        GameObject* release = GameObject::Create("AISignalRelease_" + s.id, zones_);
        release->transform().SetPosition(line_.Place(s.release->point) + glm::vec3(0.0f, kZoneLift, 0.0f));
        release->transform().SetRotation(Heading(along));
        auto* box = release->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(glm::vec3(LevelValidator::kZoneWidth, kZoneHeight, kPointZoneDepth));
        // The object was raised by kZoneLift, so the centre is lowered by as much: the box still
        // reaches from the line's height up to kZoneHeight.
        box->SetCenter(glm::vec3(0.0f, kZoneHeight / 2.0f - kZoneLift, 0.0f));
        // The link runs both ways: the zone knows which signal to clear, and the signal knows its
        // zone's box.
        release->AddComponent<AITrainSignalHandler>()->_trainSignalHandler = handler;
        handler->AISignalCollider = box;
    }
}

void LevelSceneBuilder::BuildScenery() {
    for (std::size_t i = 0; i < level_.scenery.items.size(); ++i) {
        const LevelSceneryItem& item = level_.scenery.items[i];
        GameObject* g = Place(item.kind + "_" + std::to_string(i), theme_, item.place);
        // The yaw is applied on top of the line's rotation, so an item with yaw 0 follows the
        // track even on a curve, and 90 sets it square to the track.
        g->transform().SetRotation(line_.At(item.place.at).Rotation() *
                                   glm::angleAxis(item.yaw * kPi / 180.0f, glm::vec3(0, 1, 0)));
        g->transform().SetLocalScale(glm::vec3(item.scale));
        Look(g, "scenery." + item.kind);
    }
    for (std::size_t r = 0; r < level_.scenery.rows.size(); ++r) {
        const LevelSceneryRow& row = level_.scenery.rows[r];
        GameObject* holder = GameObject::Create("Row_" + std::to_string(r) + "_" + row.kind, theme_);
        // Counts the row's items and sets their turn: items 0, 1 and 2 get 0, 47 and 94 degrees,
        // and item 8 wraps from 376 to 16. As 47 and 360 share no factor, a turn comes back only
        // after 360 items.
        int k = 0;
        // The small allowance keeps the last item when the summed distance creeps past the end:
        // ten steps of 0.1 add up to slightly more than 1 in float. The spacing must be above zero
        // for the loop to end. From 0 to 100 by 25 gives five items.
        for (float d = row.from; d <= row.to + 1e-3f; d += row.spacing, ++k) {
            GameObject* g = Place(row.kind, holder, LinePoint{d, SideSign(row.side) * row.lateral, 0.0f});
            // Each one turned a little differently, the same way every time the level loads.
            g->transform().SetRotation(line_.At(d).Rotation() *
                                       glm::angleAxis(static_cast<float>((k * 47) % 360) * kPi / 180.0f, glm::vec3(0, 1, 0)));
            Look(g, "scenery." + row.kind, glm::vec3(0.0f), k);
        }
    }
}

void LevelSceneBuilder::BuildIntroAndWeather() {
    // A copy, so the default views can fill an empty list while the level stays as it was read.
    std::vector<LinePoint> views = level_.intro;
    if (views.empty()) {
        const float s = level_.startAt;
        // For a start at 500 these stand at 720, 530 and 440 along the line: far ahead on the
        // left, just ahead on the right, and low behind on the left.
        views = {{s + 220.0f, -14.0f, 9.0f}, {s + 30.0f, 30.0f, 12.0f}, {s - 60.0f, -7.0f, 3.5f}};
    }
    // Every opening view looks at the waiting train.
    const glm::vec3 train = line_.Place(level_.startAt - 20.0f, 0.0f, 2.0f);
    for (std::size_t i = 0; i < views.size(); ++i) {
        // The names count from 1: Pos1, Pos2 and so on.
        GameObject* p = Root("Pos" + std::to_string(i + 1));
        p->transform().SetPosition(line_.Place(views[i]));
        p->transform().SetRotation(LookAt(p->transform().position(), train));
        // The defaults above mean there is at least one view, so firstView_ is set for every
        // level.
        if (i == 0) firstView_ = p;
    }
    // Both effects are made even for a level without weather zones.
    Look(Root("Snow"), "effect.snow");
    Look(Root("Rain_Drop"), "effect.rain");
}

}  // namespace tl
