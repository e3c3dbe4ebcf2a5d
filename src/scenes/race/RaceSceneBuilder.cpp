/*
 * Turns the race section of a level file into scene objects. RegisterRaceScene reads and checks
 * the file once, then registers a function that keeps the parsed level and builds the scene from
 * it. AddRace works on a builder that already has its line, world and zones, and places things by
 * their distance along the line and their metres beside it. What the race needs while it runs is
 * handed over as references and values set here on the signals, the progress bar's pointer and the
 * TrainMultiPlayerManager.
 */
#include "scenes/race/RaceSceneBuilder.h"

#include <string>

#include "core/GlobalVariables.h"
#include "data/levels/LevelFileReader.h"
#include "data/trains/TrainDescription.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "race/RaceInspectorPaths.h"
#include "race/RaceSignal.h"
#include "race/RaceSignalBreach.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/InterfaceParts.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "scenes/race/RaceLevelLink.h"
#include "scenes/trains/TrainTemplates.h"
#include "train/PointerHandler.h"
#include "train/TrainManager.h"
#include "widgets/DeviceResolution.h"
#include "world/TrainSignalHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace tl {

namespace {

// Race zones are narrower than the line's: the two tracks run close together, and each
// train must meet only its own.
constexpr float kRaceZoneWidth = 4.0f;
// Signals stand this far beside their track, on the side away from the other track.
constexpr float kSignalSide = 3.2f;

constexpr Color kPanel{0.08f, 0.11f, 0.17f, 0.94f};
constexpr Color kAccent{0.98f, 0.72f, 0.18f, 1.0f};

Color Tint(const glm::vec3& c) { return Color(c.x, c.y, c.z, 1.0f); }

}  // namespace

// The level must have a race section, since the optional is read unchecked. The builder's world,
// zone and root objects must exist by now, as the new objects are parented to them, and so must
// the progress bar, which is looked up by name.
void RaceSceneBuilder::AddRace(LevelSceneBuilder& b) {
    const LevelFile& level = b.level_;
    const LevelRace& race = *level.race;
    const float opp = race.opponentLateral;
    const float away = opp < 0.0f ? 1.0f : -1.0f;  // from the player's track, away from the opponent's
    // A zone box across one track, at `lateral` metres beside the line.
    auto raceZone = [&b](const std::string& name, GameObject* parent, float at, float lateral, eTRIGGER_STATE kind) {
        GameObject* g = b.Place(name, parent, LinePoint{at, lateral, LevelSceneBuilder::kZoneLift});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(glm::vec3(kRaceZoneWidth, LevelSceneBuilder::kZoneHeight, LevelSceneBuilder::kPointZoneDepth));
        // The object stands kZoneLift above the line, so the centre is lowered by the same amount:
        // the box then reaches from the line's own height up to kZoneHeight.
        box->SetCenter(glm::vec3(0.0f, LevelSceneBuilder::kZoneHeight / 2.0f - LevelSceneBuilder::kZoneLift, 0.0f));
        g->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = kind;
        return g;
    };

    // The opponent's track: one straight piece beside the line, its whole length.
    GameObject* track = GameObject::Create("OpponentLine", b.world_);
    // This is a single straight piece with the line's length, so it stays beside the line, and
    // distances on both tracks match, only while the line itself is straight.
    RailTrack* rails = LevelSceneBuilder::LayTrack("OpponentTrack", track, LinePose{b.line_.Place(0.0f, opp), 0.0f},
                                                   LinePiece{LinePiece::Kind::Straight, b.line_.length()});
    (void)rails;
    GameObject* look = b.Place("OpponentTrackLook", track, LinePoint{0.0f, opp, 0.0f});
    LevelSceneBuilder::Look(look, "track." + level.scenery.track, glm::vec3(0.0f, 0.0f, b.line_.length()));
    // The start takes the level's own start distance and changes only the offset to the side.
    GameObject* start = b.Place("Opponent", b.world_, LinePoint{level.startAt, opp, 0.0f});

    // The race signals: a light for each train by its own track.
    for (const LevelRaceSignal& s : race.signals) {
        for (const bool opponent : {false, true}) {
            const std::string suffix = s.id + (opponent ? "_Opponent" : "");
            // Both signals end up on the outer sides of the pair of tracks. With the opponent's
            // track at -5, `away` is 1: the player's signal stands at 3.2 and the opponent's at
            // -8.2. With the track at 5 the signs turn round, giving -3.2 and 8.2.
            const float lateral = opponent ? opp - away * kSignalSide : away * kSignalSide;
            const float trackLateral = opponent ? opp : 0.0f;
            GameObject* signal = b.Place("RaceSignal_" + suffix, b.world_, LinePoint{s.at, lateral, 0.0f});
            LevelSceneBuilder::Look(signal, "signal.light", glm::vec3(0.5f, 5.0f, 0.5f), static_cast<int>(e_TRAIN_SIGNAL::Green));
            const auto glows = LevelSceneBuilder::SignalLights(signal, "RedGlow", "GreenGlow", "signal.glow");

            // The signal's own box is its alert zone, as with the line's light signals.
            signal->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::TrainSignalAlertMP;
            auto* alert = signal->AddComponent<BoxCollider>();
            alert->SetIsTrigger(true);
            // The box belongs to the signal, which stands beside the track, but has to lie across
            // the track at the alert distance, so that point is converted into the signal's own
            // space. For a signal at 500 with its alert at 400, the box sits 100 m before the
            // signal and level with the middle of the track.
            alert->SetCenter(signal->transform().InverseTransformPoint(
                b.line_.Place(s.alertAt, trackLateral, LevelSceneBuilder::kZoneHeight / 2.0f)));
            alert->SetSize(glm::vec3(kRaceZoneWidth, LevelSceneBuilder::kZoneHeight, LevelSceneBuilder::kPointZoneDepth));
            // Without a distance of its own the breach zone lies at the signal. The zone and the
            // RaceSignal below both use this one value, so they cannot disagree.
            const float breachAt = s.breachAt.value_or(s.at);
            GameObject* breach =
                raceZone("RaceSignalBreach_" + suffix, b.zones_, breachAt, trackLateral, eTRIGGER_STATE::TrainSignalAlertExitMP);

            TrainSignalHandler* handler = LevelSceneBuilder::LightSignal(signal, e_TRAIN_SIGNAL::Green, glows, alert, breach);
            handler->multiplayerSignalTime = s.clearAfter;
            // Green until its train comes: only the green lamp is lit.
            if (GameObject* red = handler->mg_signalRed.get()) red->SetActive(false);

            auto* raceSignal = signal->AddComponent<RaceSignal>();
            // The light's handler and the race signal each hold a copy of this value; a change to
            // one must be made to the other.
            raceSignal->multiplayerSignalTime = s.clearAfter;
            raceSignal->alertAt = s.alertAt;
            raceSignal->breachAt = breachAt;
            raceSignal->opponentTrack = opponent;
            breach->AddComponent<RaceSignalBreach>()->signal = raceSignal;
        }
    }

    // The finish: a solid bar across each track, which stops a train at contact.
    GameObject* finishes = GameObject::Create("Finish", b.world_);
    for (const bool opponent : {false, true}) {
        GameObject* finish = b.Place(opponent ? "RaceWinOpponent" : "RaceWin", finishes, LinePoint{race.finishAt, opponent ? opp : 0.0f, 0.0f});
        // Both bars share the tag, so it tells that a finish was met but not on which track; only
        // the names differ.
        finish->tag = "RaceWin";
        auto* wall = finish->AddComponent<BoxCollider>();
        wall->SetSize(glm::vec3(3.5f, 3.0f, 0.5f));
        // At 3 m high and centred at 1.5, the wall stands on the track's level and rises above the
        // 1.2 m asked for its visible bar.
        wall->SetCenter(glm::vec3(0.0f, 1.5f, 0.0f));
        LevelSceneBuilder::Look(finish, "blocker", glm::vec3(3.5f, 1.2f, 0.5f));
    }
    GameObject* finishPoint = b.Place("RaceFinishPoint", finishes, LinePoint{race.finishAt, 0.0f, 0.0f});
    GameObject* finishPointOpp = b.Place("RaceFinishPointOpponent", finishes, LinePoint{race.finishAt, opp, 0.0f});
    // A scene without the bar or its pointer still gets a complete race; the two finish points are
    // then simply not handed on.
    if (GameObject* bar = GameObject::Find("ProgressBar")) {
        if (auto* pointer = bar->GetComponent<PointerHandler>()) {
            pointer->finalPosition = finishPoint;
            pointer->finalPositionOpp = finishPointOpp;
        }
    }

    // The race controller, with the offered trains as the opponent's models.
    GameObject* host = GameObject::Create("TrainMultiPlayerManager", b.root_);
    auto* manager = host->AddComponent<TrainMultiPlayerManager>();
    manager->Opponent = start;
    manager->levels = {Ref<GameObject>(track)};
    // Pictures and tints get an entry for each train, offered or not, so their index stays the
    // train's number. The list of models holds offered trains only, so its indices can differ: if
    // train 1 of 0, 1 and 2 is not offered, train 2 has tint 2 but is model 1.
    for (int i = 0; i < TrainManager::kTrainCount; ++i) {
        const TrainDescription d = TrainDescriptionOf(i);
        manager->playerRefImgs.push_back("");
        manager->playerRefTints.push_back(Tint(d.bodyColour));
        if (d.offered) manager->_DiffMultiPlayerTrains.push_back(d.templateName);
    }
    // No limit zones are laid on the opponent's track here; the controller gets the level's limits
    // as pairs of distance and limit instead.
    for (const LevelSpeedLimit& l : level.speedLimits) manager->opponentSpeedLimits.emplace_back(l.at, l.limit);

    // The overlay: the search panel with both trains' pictures, then the countdown.
    GameObject* overlay = UiFactory::CreateCanvas("MultiplayerUICanvas", 20, {1920.0f, 1080.0f}, 0.0f);
    overlay->AddComponent<DeviceResolution>();
    manager->multiplayerUICanvas = overlay;
    Image* panel = parts::Picture("SearchPanel", overlay, {0, 0}, {1100, 520}, kPanel);
    manager->searchPanel = panel->gameObject();
    manager->searchingTxt = parts::Label("SearchingText", panel->gameObject(), "", {0, 190},
                                         {900, 90}, 60, kAccent);
    for (const bool opponent : {false, true}) {
        const float x = opponent ? 280.0f : -280.0f;
        // The frames are 300 wide and 560 apart, which leaves 260 between them for the 200 wide
        // "VS" label.
        Image* frame = parts::Picture(opponent ? "Player2Frame" : "Player1Frame", panel->gameObject(), {x, -30}, {300, 220},
                                      parts::kText.WithAlpha(0.15f));
        Image* picture = parts::Picture(opponent ? "Player2Picture" : "Player1Picture", frame->gameObject(), {0, 0}, {260, 180},
                                        parts::kText.WithAlpha(0.25f));
        (opponent ? manager->player2 : manager->player1) = picture;
        parts::Label(opponent ? "Player2Label" : "Player1Label", panel->gameObject(), opponent ? "Opponent" : "You", {x, -190},
                     {300, 60}, 40);
    }
    parts::Label("VersusText", panel->gameObject(), "VS", {0, -30}, {200, 100}, 72, kAccent);
    // The countdown hangs on the overlay and not on the search panel, so hiding that panel does
    // not hide the countdown.
    GameObject* countdown = UiFactory::CreateObject("CountDownPanel", overlay, {0, 0}, {600, 400});
    parts::Label("CountDownText", countdown, "3", {0, 0}, {600, 400}, 240, kAccent);
    manager->countDownPanel = countdown;
}

// Each refusal returns before anything is provided or registered, so a bad file leaves the race
// scene unregistered and the rest untouched.
void RegisterRaceScene(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / (std::string(LevelFile::kRaceScene) + ".json");
    LevelFileReader::Result result = LevelFileReader::Load(file);
    if (!result.ok()) {
        for (const LevelProblem& p : result.problems) Log::Error(p.Format(file.string()));
        Log::Error(file.string() + ": race refused");
        return;
    }
    // A file can be valid as a level and still have no race; it is stopped here because AddRace
    // reads the section without a check.
    if (!result.level->race) {
        Log::Error(file.string() + ": race: missing (the race's file needs its race section)");
        return;
    }
    ProvideRaceLevel();
    RegisterRaceInspectorPaths();
    // The level is moved out of the result, which is not used again, into shared storage: the
    // registered function needs it long after this call returns, and copies of that function can
    // share it.
    auto level = std::make_shared<const LevelFile>(std::move(*result.level));
    SceneManager::Register(LevelFile::kRaceScene, [level] {
        // The flag is global, so it is cleared at each build rather than once at registration;
        // otherwise a value left by an earlier mode would carry over into the race.
        GlobalVariables::isEndlessMode = false;
        LevelSceneBuilder::Build(*level);
    });
}

}  // namespace tl
