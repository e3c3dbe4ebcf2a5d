/*
 * Turns a level file into scene objects, working in distances along the line that are converted to
 * world poses at the last moment. One builder lives for one Build call, and its steps pass objects
 * on through members: the component step makes the managers and the root objects, the world step
 * hangs track, stations and zones under them, and the train and camera steps use what is there by
 * then. The order of the steps therefore matters. Small helpers for placing objects, laying track,
 * making zones and dressing figures are shared by the steps.
 */
#include "scenes/levels/LevelSceneBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "models/LevelLook.h"
#include "data/levels/LevelValidator.h"
#include "models/LevelModels.h"
#include "scenes/levels/LevelFileToGame.h"
#include "scenes/race/RaceSceneBuilder.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "world/CharacterAnimSelector.h"
#include "level/GamePlayManager.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "level/LevelManager.h"
#include "level/LightMapScript.h"
#include "level/SoundController.h"
#include "level/ThemesHandler.h"
#include "level/ThemesPathEnable.h"
#include "world/TrainStationTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Log.h"
#include "platform/ui/Color.h"
#include "train/TrainManager.h"
#include "world/InstructionTriggerScript.h"
#include "world/TriggerPropertiesForTrain.h"

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Offsets across the line are negative on the left and positive on the right, so a distance of 6
// on the left becomes -6.
float SideSign(LineSide side) { return side == LineSide::Left ? -1.0f : 1.0f; }

// A rotation that looks from `from` towards `to`, keeping world up.
glm::quat LookRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    // Two points this close give no direction, and normalising a zero vector would divide by zero,
    // so the result is no rotation.
    if (glm::length(d) < 1e-4f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    d = glm::normalize(d);
    // Zero yaw faces +Z: a direction of (1, 0, 0) gives atan2(1, 0), a quarter turn to +X.
    const float yaw = std::atan2(d.x, d.z);
    // A positive turn about X tips +Z downwards, hence the minus sign for looking up. The clamp
    // keeps a component that rounding pushed past 1 from making asin return NaN.
    const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f));
    // The pitch is applied first and the yaw after it about the world's vertical, which keeps the
    // view free of roll.
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

}  // namespace

LevelSceneBuilder::LevelSceneBuilder(const LevelFile& level) : level_(level), line_(level.line) {}

// BuildLevelComponents goes first because the other steps use its managers and roots.
// BuildTrainStart follows BuildWorld so that a station can claim the finish point before the
// fallback does, and precedes BuildCamera, which writes into the train manager.
void LevelSceneBuilder::Build(const LevelFile& level) {
    LevelSceneBuilder b(level);
    b.BuildLevelComponents();
    b.BuildWorld();
    b.BuildIntroAndWeather();
    b.BuildTrainStart();
    b.BuildCamera();
    b.BuildInterface();
    if (level.race) RaceSceneBuilder::AddRace(b);
    // The looks of everything placed, where something draws them.
    LevelModels::Build(level, b.line_);
}

// BuildLine must come first: BuildJunctionZones finds the "Line" object and each junction under it
// by name and uses the results without a null check.
void LevelSceneBuilder::BuildWorld() {
    BuildLine();
    BuildJunctionZones();
    BuildStations();
    BuildZones();
    BuildTraffic();
    BuildSignals();
    BuildScenery();
}

// ---------------------------------------------------------------------------------------
// Helpers

GameObject* LevelSceneBuilder::Root(const std::string& name) { return GameObject::Create(name, root_); }

// The pose is set in world space after parenting, so a child is given in line distances too and
// not relative to its parent. The heading comes from the distance along the line alone; side
// offset and height do not turn the object.
GameObject* LevelSceneBuilder::Place(const std::string& name, GameObject* parent, const LinePoint& point) {
    GameObject* g = GameObject::Create(name, parent);
    const LinePose pose = line_.At(point.at);
    g->transform().SetPosition(line_.Place(point));
    g->transform().SetRotation(pose.Rotation());
    return g;
}

// The object stands at the piece's start pose and the rail runs on from there, so the caller must
// pass the pose where the previous piece ended.
RailTrack* LevelSceneBuilder::LayTrack(const std::string& name, GameObject* parent, const LinePose& pose, const LinePiece& piece) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPosition(pose.position);
    g->transform().SetRotation(pose.Rotation());
    auto* track = g->AddComponent<RailTrack>();
    if (piece.kind == LinePiece::Kind::Straight) track->AddStraight(piece.length);
    else track->AddCurve(piece.radius, piece.turn);
    return track;
}

// The description is stored on the object in every case, but something is drawn at once only when
// a look builder is installed. The fields are filled before that call because the builder reads
// them.
GameObject* LevelSceneBuilder::Look(GameObject* object, const std::string& kind, glm::vec3 size, int variant) {
    auto* look = object->AddComponent<LevelLook>();
    look->kind = kind;
    look->size = size;
    look->variant = variant;
    if (const auto& build = LevelLook::builder()) build(object, *look);
    return object;
}

glm::vec3 LevelSceneBuilder::SideOffset(LineSide side, float distance) const {
    return glm::vec3(SideSign(side) * distance, 0.0f, 0.0f);
}

GameObject* LevelSceneBuilder::PointZone(const std::string& name, GameObject* parent, float at, eTRIGGER_STATE kind) {
    GameObject* g = Place(name, parent, LinePoint{at, 0.0f, kZoneLift});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(glm::vec3(LevelValidator::kZoneWidth, kZoneHeight, kPointZoneDepth));
    // The object floats kZoneLift above the line, and the centre takes that lift off again so that
    // the box starts at rail height. With a height of 4 and a lift of 1 the centre is 1 above the
    // object and the box spans 0 to 4.
    box->SetCenter(glm::vec3(0.0f, kZoneHeight / 2.0f - kZoneLift, 0.0f));
    // With None the zone is a bare trigger box, so a caller that goes on to set trigger properties
    // has to pass a real kind.
    if (kind != eTRIGGER_STATE::None) g->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = kind;
    return g;
}

GameObject* LevelSceneBuilder::StretchZone(const std::string& name, GameObject* parent, float from, float to,
                                           eTRIGGER_STATE kind) {
    // One box along the chord: a zone made of several boxes would report leaving one box and
    // entering the next as the train passes, which a horn zone would take for a silent exit.
    const glm::vec3 a = line_.Place(from, 0.0f, kZoneLift);
    // On a curve the chord runs inside the rails, and the zone's width has to make up for it: over
    // 40 units of track at radius 200 the middle of the chord is about 1 unit off the line.
    const glm::vec3 b = line_.Place(to, 0.0f, kZoneLift);
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPosition((a + b) * 0.5f);
    const glm::vec3 d = b - a;
    // Only the yaw follows the chord, so the box stays level. From (0, 0, 0) to (30, 0, 40) the
    // centre is (15, 0, 20), the length 50 and the yaw about 37 degrees.
    g->transform().SetRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)));
    auto* box = g->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // The minimum length keeps the box from becoming flat when both ends fall on the same spot.
    box->SetSize(glm::vec3(LevelValidator::kZoneWidth, kZoneHeight, std::max(glm::length(d), 0.5f)));
    box->SetCenter(glm::vec3(0.0f, kZoneHeight / 2.0f - kZoneLift, 0.0f));
    if (kind != eTRIGGER_STATE::None) g->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = kind;
    return g;
}

GameObject* LevelSceneBuilder::Figure(const std::string& name, GameObject* parent, const glm::vec3& position,
                                      int figure, const std::string& pose) {
    // One pose flag is set per figure, and a name that matches none of the known poses gives an
    // idle figure instead of an error.
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPosition(position);
    g->AddComponent<Animator>();
    auto* anim = g->AddComponent<CharacterAnimSelector>();
    // The pose the figure shows until the level sets it walking.
    if (pose == "talkingOnPhone") anim->talkingOnPhone = true;
    else if (pose == "girlTalking") anim->girlTalking = true;
    else if (pose == "tellingSecret") anim->tellingSecret = true;
    else if (pose == "sitting") anim->sitting = true;
    else if (pose == "yelling") anim->yelling = true;
    else if (pose == "dancing") anim->dancing = true;
    else if (pose == "crouch") anim->crouch = true;
    else anim->idle = true;
    // The saved copy holds the pose too: the figure returns to it whenever it is switched on.
    anim->SetAllStateFinalCondition();
    anim->_changeState = true;
    return Look(g, "figure", glm::vec3(0.5f, 1.75f, 0.3f), figure);
}

// ---------------------------------------------------------------------------------------
// The level's own components

void LevelSceneBuilder::BuildLevelComponents() {
    GameObject* data = Root("LevelData");
    auto* levelData = data->AddComponent<LevelData>();
    levelData->_levelInfo.push_back(ToGame(level_.level));

    levelManager_ = Root("LevelManager");
    levelManager_->AddComponent<LevelManager>();

    enabler_ = Root("LevelEnabler")->AddComponent<LevelEnabler>();
    // A level without a name of its own goes by its scene name.
    enabler_->LevelName = level_.name.empty() ? level_.SceneName() : level_.name;

    gamePlay_ = Root("GamePlayManager")->AddComponent<GamePlayManager>();
    gamePlay_->screen._SoundImgs = {"ui/sound_on", "ui/sound_off"};
    gamePlay_->screen._cColorForNormalText = Color::white();
    gamePlay_->screen._cColorForWaringText = Color(1.0f, 0.27f, 0.2f, 1.0f);
    SoundController::CreateDefault();
    Root("LightMap")->AddComponent<LightMapScript>();

    world_ = Root("World");
    zones_ = Root("Zones");

    // The scenery and the track's look are switched on by the level's own components at the
    // first tick, so their objects are built switched off.
    GameObject* themes = Root("Themes");
    theme_ = GameObject::Create("Theme_" + level_.scenery.theme, themes);
    Look(theme_, "theme." + level_.scenery.theme, glm::vec3(0.0f, 0.0f, line_.length()));
    theme_->SetActive(false);
    themes->AddComponent<ThemesHandler>()->Themes = {theme_};
    // The path object has no look of its own. BuildLine and LayJunctions hang the track looks
    // under it, so switching this one object on shows them all, while the rails themselves stay
    // active under the line.
    path_ = GameObject::Create("Path_" + level_.scenery.track, themes);
    path_->SetActive(false);
    themes->AddComponent<ThemesPathEnable>()->Paths = {path_};
}

// ---------------------------------------------------------------------------------------
// The line: one track between every two junction points, joined end to end; a junction
// where each diverging route leaves, and another where it rejoins.

void LevelSceneBuilder::BuildLine() {
    GameObject* lineRoot = GameObject::Create("Line", world_);
    // A line of 500 with a junction at 120 that rejoins at 300 gives the cuts 0, 120, 300 and 500
    // once sorted, and so three segments.
    std::vector<float> cuts{0.0f, line_.length()};
    for (const LevelJunction& j : level_.junctions) {
        cuts.push_back(j.at);
        if (j.rejoinAt) cuts.push_back(*j.rejoinAt);
    }
    std::sort(cuts.begin(), cuts.end());
    // Cuts that nearly coincide, such as one junction's rejoin point and the next junction's
    // start, become one, which avoids segments of almost no length. Only neighbours are compared,
    // so the sort has to come before this.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
               cuts.end());

    // Each piece is a track of its own, joined to the next: a track then never has to find
    // where one of its pieces ends by adding up the lengths before it.
    struct Segment {
        float from, to;
        RailTrack* first;
        RailTrack* last;
    };
    std::vector<Segment> segments;
    RailTrack* previous = nullptr;
    int count = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float from = cuts[i], to = cuts[i + 1];
        Segment segment{from, to, nullptr, nullptr};
        float d = from;
        for (const LinePiece& p : LineGeometry::Slice(level_.line, from, to)) {
            // The counter runs on across segments, which keeps track names unique along the whole
            // line. The start pose is read from the line at the running distance, so errors do not
            // build up from piece to piece.
            RailTrack* track = LayTrack("Track_" + std::to_string(count++), lineRoot, line_.At(d), p);
            // The previous track is carried over from one segment to the next, so the main line is
            // joined through its junction points as well.
            if (previous) previous->ConnectTo(track);
            previous = track;
            if (!segment.first) segment.first = track;
            segment.last = track;
            d += p.Length();
        }
        segments.push_back(segment);
        // The look covers a whole segment, however many tracks it holds, and starts at the
        // segment's first pose.
        GameObject* look = GameObject::Create("TrackLook_" + std::to_string(i), path_);
        const LinePose pose = line_.At(from);
        look->transform().SetPosition(pose.position);
        look->transform().SetRotation(pose.Rotation());
        Look(look, "track." + level_.scenery.track, glm::vec3(0.0f, 0.0f, to - from));
    }
    auto segmentEndingAt = [&](float d) -> RailTrack* {
        // The tolerance matches the one used to merge cuts, so a junction still finds its segment
        // when its own distance was the one dropped. Nothing ends at distance 0, where the answer
        // is null.
        for (const Segment& s : segments)
            if (std::abs(s.to - d) < 1e-3f) return s.last;
        return nullptr;
    };
    // The tracks of the segment that starts at `d`, in order.
    auto segmentFrom = [&](float d) {
        std::vector<RailTrack*> tracks;
        for (const Segment& s : segments) {
            if (std::abs(s.from - d) >= 1e-3f) continue;
            // The walk follows the links between tracks and stops at the segment's last one, whose
            // link leads into the next segment. A segment without tracks adds nothing.
            for (RailTrack* t = s.first; t; t = t == s.last ? nullptr : t->link(RailEnd::End).track.get()) tracks.push_back(t);
        }
        return tracks;
    };
    // Both lookups hold the local segment list by reference, so they must not be kept beyond this
    // call.
    LayJunctions(lineRoot, segmentFrom, segmentEndingAt);
}

// ---------------------------------------------------------------------------------------
// Stations

void LevelSceneBuilder::BuildStations() {
    auto* manager = levelManager_->GetComponent<LevelManager>();
    for (std::size_t i = 0; i < level_.stations.size(); ++i) {
        const LevelStation& s = level_.stations[i];
        const float sign = SideSign(s.side);
        GameObject* root = Place("Station_" + std::to_string(i), world_, LinePoint{s.at, 0.0f, 0.0f});
        // The extra 2 is half the platform's width of 4, which puts its near edge at
        // kPlatformOffset from the line.
        GameObject* platform = Place("Platform", root, LinePoint{s.at, sign * (kPlatformOffset + 2.0f), 0.0f});
        Look(platform, "platform", glm::vec3(4.0f, 0.9f, s.platformLength));

        std::vector<CharacterInfo> waiting;
        for (std::size_t k = 0; k < s.waiting.size(); ++k) {
            const LevelPassenger& p = s.waiting[k];
            // A value from the file carries its own sign, while the default takes the station's
            // side. The sign of the result also picks the turn below: a figure at -4 turns +90
            // degrees, from along the line towards its right, where the track is.
            const float lateral = p.lateral.value_or(sign * kPassengerOffset);
            GameObject* figure = Figure("Passenger_" + std::to_string(i) + "_" + std::to_string(k), root,
                                        line_.Place(p.at, lateral), p.figure, p.pose);
            // Facing the track.
            figure->transform().SetRotation(line_.At(p.at).Rotation() *
                                            glm::angleAxis(lateral < 0.0f ? kPi / 2.0f : -kPi / 2.0f, glm::vec3(0, 1, 0)));
            // The first station's passengers go into the manager's own list, each with a side.
            // Those of later stations are gathered for that station's entry, together with the
            // position they start from.
            if (i == 0) {
                StationCharacter c;
                c._Character = figure;
                c.isStationObjectOnLeftSide = p.side.value_or(s.side) == LineSide::Left;
                manager->_characterInStation.push_back(c);
            } else {
                CharacterInfo c;
                c._Character = figure;
                c._InitialPosition = figure->transform().position();
                waiting.push_back(c);
            }
        }
        // The first station needs only its platform and passengers. A later one without a stop
        // zone also ends here and gets no entry in the manager.
        if (i == 0 || !s.stopZone) continue;

        const LineStretch& zone = *s.stopZone;
        StationCharacterInfo info;
        info._characterInStation = std::move(waiting);
        GameObject* stop = StretchZone("StationStop", root, zone.from, zone.to, eTRIGGER_STATE::StationStop);
        info._StationTrigger = stop->GetComponent<BoxCollider>();

        // With a zone from 400 to 440 and nothing else given, the marker lies at 435, inside the
        // zone, and the barrier at 442, beyond it.
        const float marker = s.stopMarker.value_or(zone.to - 5.0f);
        GameObject* point = Place("StationStopPoint", root, LinePoint{marker, 0.0f, 0.02f});
        Look(point, "marker.stop", glm::vec3(3.0f, 0.02f, 1.0f));
        info._StationStopPoint = point;

        // A solid barrier across the rails just past the stop zone: the train cannot run
        // through the station before it has stopped.
        const float blockerAt = s.roadBlocker.value_or(zone.to + 2.0f);
        GameObject* blocker = Place("StationRoadBlocker", root, LinePoint{blockerAt, 0.0f, 0.0f});
        auto* wall = blocker->AddComponent<BoxCollider>();
        wall->SetSize(glm::vec3(3.5f, 3.0f, 0.5f));
        // Half the height of 3, so that the wall stands on the rails. Unlike the zones it is not
        // made a trigger.
        wall->SetCenter(glm::vec3(0.0f, 1.5f, 0.0f));
        Look(blocker, "blocker", glm::vec3(3.5f, 1.2f, 0.5f));
        info._StationRoadBlocker = blocker;

        const LinePoint cameraAt = s.camera.value_or(LinePoint{marker, sign * 14.0f, 5.0f});
        GameObject* camera = Place("StationCameraPoint", root, cameraAt);
        // This replaces the heading along the line that Place gave the point, and aims it 1.5
        // above the rails at the stop marker.
        camera->transform().SetRotation(LookRotation(line_.Place(cameraAt), line_.Place(marker, 0.0f, 1.5f)));

        // By default the zone lies at the platform's near end: a station at 420 with a platform of
        // 80 has it at 380.
        const float sideAt = s.sideZoneAt.value_or(s.at - s.platformLength / 2.0f);
        const auto sideKind = s.side == LineSide::Left ? eTRIGGER_STATE::LeftTrainStationTrigger
                                                       : eTRIGGER_STATE::RightTrainStationTrigger;
        GameObject* sideZone = PointZone(EnumToString(sideKind), root, sideAt, sideKind);
        sideZone->AddComponent<TrainStationTransform>()->_stationTransform = camera;

        manager->_stationCharacterInfo.push_back(std::move(info));
        // Only the last station in the file's order can set the finish point, and only if it has a
        // stop zone; otherwise BuildTrainStart puts it at the end of the line.
        if (i + 1 == level_.stations.size()) finishPoint_ = point;
    }

    // Passengers who get off: templates the stations copy at the train's doors, kept out of
    // sight under a switched-off holder.
    GameObject* holder = Root("LeavingPassengers");
    // The holder is switched off before any figure is made under it, so none of the templates
    // shows.
    holder->SetActive(false);
    for (std::size_t k = 0; k < level_.leaving.size(); ++k) {
        const LevelLeavingPassenger& p = level_.leaving[k];
        LeaveCharacters c;
        const std::string name = "LeavingPassenger_" + std::to_string(k);
        c._Character = Figure(name, holder, glm::vec3(0.0f), p.figure);
        // The one who steps off is made afresh at the door, looking like this one.
        Templates::Register(name, [name, figure = p.figure](GameObject* parent) {
            // The name and figure number are captured by value because this function is kept after
            // the loop has moved on.
            return Figure(name + "(Clone)", parent, glm::vec3(0.0f), figure);
        });
        c.isLeftSide = p.side == LineSide::Left;
        // The end point goes under the world and not under the holder, which is switched off.
        c._EndPoint = Place("LeavingEndPoint_" + std::to_string(k), world_, p.end);
        manager->_Characters.push_back(c);
    }
}

// ---------------------------------------------------------------------------------------
// The train's start point

void LevelSceneBuilder::BuildTrainStart() {
    GameObject* start = Place("TrainStartPoint", world_, LinePoint{level_.startAt, 0.0f, 0.0f});
    trainManager_ = Root("TrainManager")->AddComponent<TrainManager>();
    trainManager_->_trainPos = start;
    if (!finishPoint_) finishPoint_ = Place("FinishPoint", world_, LinePoint{line_.length(), 0.0f, 0.0f});
}

// ---------------------------------------------------------------------------------------
// The camera: it waits at the first opening viewpoint; the train spawner switches its
// follow behaviour on once the train exists.

void LevelSceneBuilder::BuildCamera() {
    GameObject* g = Root("Main Camera");
    g->tag = "MainCamera";
    // Without an opening viewpoint the camera keeps the pose it was created with.
    if (GameObject* first = firstView_) {
        g->transform().SetPosition(first->transform().position());
        g->transform().SetRotation(first->transform().rotation());
    }
    auto* camera = g->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->farClipPlane = 1500.0f;
    g->AddComponent<MotionBlur>()->blurAmount = 0.0f;
    auto* follow = g->AddComponent<CameraSmoothFollowWithRotation>();
    // The behaviour starts switched off, and the train manager is handed it here so that it can be
    // reached later.
    follow->SetEnabled(false);
    trainManager_->_smoothFollow = follow;
}

}  // namespace tl
