/*
 * Builds the moving backdrop of the menu: a fixed line described as level data, the track and land
 * along it, the selected train and the cameras. One LevelFile feeds both the geometry that places
 * scenery and the RailTrack the train runs on, so the two follow the same course. The train is
 * created after the track because its loop needs it, and the camera rig after the train because
 * its views hang on the engine. When the train's template is absent, the scenery and the menu
 * camera are still built.
 */
#include "scenes/menus/ShowcaseScenery.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "data/levels/LevelFile.h"
#include "data/levels/LineGeometry.h"
#include "menus/MenuCameraRenderer.h"
#include "menus/MenuCameraSmoothFollow.h"
#include "menus/MenuPageCamera.h"
#include "menus/MenuTrainMovement.h"
#include "menus/ShowcaseLoop.h"
#include "models/LevelLook.h"
#include "models/LevelModels.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "train/TrainManager.h"
#include "train/TrainMovementScript.h"

namespace tl {
namespace {

// A long line of gentle curves, mostly along +Z as the land expects; the train starts over
// before its end.
LevelFile ShowcaseLine() {
    // The turns cancel out (14 - 26 + 12 = 0), so the line ends on the heading it began with and
    // keeps to its main direction. Keep that sum near zero when changing the pieces.
    LevelFile f;
    f.name = "Showcase";
    auto straight = [](float length) { return LinePiece{LinePiece::Kind::Straight, length, 0.0f, 0.0f}; };
    auto curve = [](float radius, float turn) { return LinePiece{LinePiece::Kind::Curve, 0.0f, radius, turn}; };
    f.line = {straight(300.0f), curve(700.0f, 14.0f), straight(500.0f), curve(650.0f, -26.0f),
              straight(450.0f), curve(800.0f, 12.0f), straight(700.0f)};
    f.startAt = 120.0f;
    f.scenery.theme = "plains";
    f.scenery.track = "ballast";
    // Country to roll through: trees and bushes along both sides, poles beside the line, and a
    // farm, a mill and a village now and then.
    f.scenery.rows = {{"tree", 60.0f, 2600.0f, LineSide::Left, 32.0f, 45.0f},
                      {"tree", 90.0f, 2600.0f, LineSide::Right, 48.0f, 70.0f},
                      {"bush", 40.0f, 2600.0f, LineSide::Left, 17.0f, 60.0f},
                      {"pole", 20.0f, 2600.0f, LineSide::Right, 6.0f, 50.0f}};
    // A place is the distance along the line, the offset across it and a height. Negative offsets
    // lie on the left, as for the rows: the farm stands 420 along and 75 to the left, the barn 900
    // along and 62 to the right.
    const std::pair<const char*, LinePoint> buildings[] = {
        {"farm", {420.0f, -75.0f, 0.0f}},   {"barn", {900.0f, 62.0f, 0.0f}},     {"windmill", {1300.0f, -95.0f, 0.0f}},
        {"house", {1700.0f, 58.0f, 0.0f}},  {"house", {1760.0f, 70.0f, 0.0f}},   {"church", {2200.0f, -110.0f, 0.0f}},
        {"tower", {2500.0f, 80.0f, 0.0f}}};
    for (const auto& [kind, at] : buildings) f.scenery.items.push_back({kind, at, 0.0f, 1.0f});
    return f;
}

// Describes a look on the object and has it built at once if a builder is installed. The fields
// are filled before the call because the builder receives the component as its description.
// Without a builder the object keeps the description and gets no model.
GameObject* Look(GameObject* object, const std::string& kind, glm::vec3 size, int variant = 0) {
    auto* look = object->AddComponent<LevelLook>();
    look->kind = kind;
    look->size = size;
    look->variant = variant;
    if (const auto& build = LevelLook::builder()) build(object, *look);
    return object;
}

// An anchor on the engine, at `local`, looking at the point `lookAt` of the engine.
GameObject* EngineAnchor(const std::string& name, GameObject* engine, glm::vec3 local, glm::vec3 lookAt) {
    GameObject* g = GameObject::Create(name, engine);
    g->transform().SetLocalPosition(local);
    // LookAt takes a world point, so the engine's local point is converted first. The position has
    // to be set before this, since the direction is worked out from it.
    g->transform().LookAt(engine->transform().TransformPoint(lookAt));
    return g;
}

GameObject* BuildTrainOnLine(const LevelFile& f, const LineGeometry& line, RailTrack* track) {
    // Keeps a selection outside the list usable: -1 becomes 0, and kTrainCount becomes the last
    // train.
    const int index = std::clamp(GlobalVariables::i_CurrentTrainSelected, 0, TrainManager::kTrainCount - 1);
    const std::string name = TrainManager::TemplateName(index);
    if (!Templates::Has(name)) {
        // BuildShowcase accepts the null and leaves out the views that need an engine.
        Log::Warning("Showcase: no train template " + name + "; the menu shows its scenery only");
        return nullptr;
    }
    const LinePose pose = line.At(f.startAt);
    GameObject* train = Templates::Instantiate(name, pose.position, pose.Rotation());
    train->name = "ShowcaseTrain";
    // The train drives itself here: the level's motion model stays off, and so do its lamps.
    auto* movement = train->GetComponent<TrainMovementScript>();
    // Added whether or not the template has a TrainMovementScript; without one, its wheels and
    // velocity constant keep their defaults.
    auto* drive = train->AddComponent<MenuTrainMovement>();
    if (movement) {
        movement->SetEnabled(false);
        // The wheel bodies and the velocity constant come from the level's own model, so the menu
        // drive moves the same wheels with the same tuning.
        drive->_WheelRigidBodys = movement->_WheelRigidBodys;
        drive->_iConstantForMoveVelocity = movement->_iConstantForMoveVelocity;
        for (const auto& lamp : movement->_TrainLights)
            if (Light* l = lamp.get()) l->SetEnabled(false);
    }
    // About 50 km/h: slow enough to look at.
    drive->currentMaxSpeed = 40.0f;
    auto* loop = train->AddComponent<ShowcaseLoop>();
    loop->track = track;
    // The same distance at which the template was placed above, so a new round begins where the
    // first one did.
    loop->startAt = f.startAt;
    // It comes into view already rolling, and eases on up to its top speed.
    loop->startSpeed = 11.0f;
    return train;
}

}  // namespace

// Returns the train, which may be null, and the menu camera, which is set in every case.
Showcase BuildShowcase() {
    const LevelFile f = ShowcaseLine();
    const LineGeometry line(f.line);
    Showcase s;

    GameObject* world = GameObject::Create("World");
    GameObject* rails = GameObject::Create("Line", world);
    auto* track = GameObject::Create("Track_0", rails)->AddComponent<RailTrack>();
    // The track gets the same pieces, in the same order, as the LineGeometry above; otherwise the
    // rails would part from the scenery and from the train's starting pose.
    for (const LinePiece& p : f.line) {
        if (p.kind == LinePiece::Kind::Straight) track->AddStraight(p.length);
        else track->AddCurve(p.radius, p.turn);
    }
    GameObject* themes = GameObject::Create("Themes");
    // The look's size carries the length of the line in z, so the land reaches as far as the track
    // does.
    Look(GameObject::Create("Theme_" + f.scenery.theme, themes), "theme." + f.scenery.theme,
         glm::vec3(0.0f, 0.0f, line.length()));
    GameObject* path = GameObject::Create("Path_" + f.scenery.track, themes);
    Look(GameObject::Create("TrackLook_0", path), "track." + f.scenery.track, glm::vec3(0.0f, 0.0f, line.length()));
    GameObject* scenery = GameObject::Create("Scenery", world);
    auto place = [&](const std::string& kind, const LinePoint& at, float turn, int variant) {
        GameObject* g = GameObject::Create(kind, scenery);
        g->transform().SetPosition(line.Place(at));
        // The turn is added to the line's heading at that distance, so an angle of 0 means facing
        // along the track, in curves too.
        g->transform().SetRotation(line.At(at.at).Rotation() * glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
        Look(g, "scenery." + kind, glm::vec3(0.0f), variant);
    };
    for (const LevelSceneryItem& item : f.scenery.items) place(item.kind, item.place, item.yaw, 0);
    for (const LevelSceneryRow& row : f.scenery.rows) {
        const float side = row.side == LineSide::Left ? -1.0f : 1.0f;
        int k = 0;
        // The row includes its end distance, and its spacing must be above zero for the loop to
        // finish. Steps of 47 degrees make neighbours face different ways yet come out the same in
        // every run: 0, 47, 94, and for k = 8, 376 % 360 = 16. The counter also serves as the
        // look's variant.
        for (float d = row.from; d <= row.to; d += row.spacing, ++k)
            place(row.kind, LinePoint{d, side * row.lateral, 0.0f}, static_cast<float>((k * 47) % 360), k);
    }

    s.train = BuildTrainOnLine(f, line, track);

    // The follow rig: it keeps beside the train; the menu camera flies to it and rides it.
    GameObject* rig = GameObject::Create("ShowcaseCamera");
    auto* follow = rig->AddComponent<MenuCameraSmoothFollow>();
    // Starts disabled. Its views are filled in below when there is a train, and the page camera
    // holds it through _scr.
    follow->SetEnabled(false);
    // A child of the rig, so this view moves along with it; position and angles are relative to
    // the rig.
    GameObject* settingsView = GameObject::Create("SettingsView", rig);
    settingsView->transform().SetLocalPosition(glm::vec3(4.0f, 1.0f, 10.0f));
    settingsView->transform().SetLocalEulerAngles(glm::vec3(6.0f, -25.0f, 0.0f));
    if (s.train) {
        // A train template must have a child "Engine" carrying the five anchors named below,
        // because the results of Find are used directly. A new train needs them under exactly
        // these names.
        GameObject* engine = s.train->transform().Find("Engine")->gameObject();
        GameObject* view = EngineAnchor("ShowcaseView", engine, glm::vec3(12.0f, 3.0f, 17.0f), glm::vec3(0.0f, 2.0f, -7.0f));
        follow->_tDriverView = view;
        follow->_tTrainFullView = engine->transform().Find("TrainFullView")->gameObject();
        follow->_tFrontView = engine->transform().Find("TrainFrontView")->gameObject();
        follow->_tBridgeView1 = engine->transform().Find("BridgeView_1")->gameObject();
        follow->_tFreeHandView = engine->transform().Find("FreeHandDriverView")->gameObject();
        follow->_tFreeDoorView = engine->transform().Find("FreeDoorView")->gameObject();
        // Puts the rig at its view straight away, so the page camera's target is beside the train
        // before the follow script has run.
        rig->transform().SetPosition(view->transform().position());
        rig->transform().SetRotation(view->transform().rotation());
    }

    // The menu camera starts high above the line and flies down to the rig.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // With startAt at 120, the camera stands 160 along the line, 60 to the left and 45 up, and
    // looks back at the point where the train starts.
    cam->transform().SetPosition(line.Place(f.startAt + 40.0f, -60.0f, 45.0f));
    cam->transform().LookAt(line.Place(f.startAt, 0.0f, 0.0f));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 1500.0f;
    auto* pageCamera = cam->AddComponent<MenuPageCamera>();
    pageCamera->_MenuposTransform = rig;
    pageCamera->_SettingsTransform = settingsView;
    pageCamera->_scr = tl::Ref<tl::Component>(follow);
    pageCamera->_easetype = Ease::InOutQuad;
    // Its own render distances over the page camera's standard ones.
    auto* renderer = cam->AddComponent<MenuCameraRenderer>();
    // The same two objects the page camera uses as its targets; change them together.
    renderer->cameraPositions = {tl::Ref<GameObject>(rig), tl::Ref<GameObject>(settingsView)};
    s.camera = cam;

    LevelModels::Build(f, line);
    return s;
}

}  // namespace tl
