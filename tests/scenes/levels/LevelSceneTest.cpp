/*
 * Builds level scenes headlessly and compares the resulting objects with the level files they came
 * from. Many tests register the level folders with the scene manager and load a scene by name.
 * Others edit a fixture's JSON in memory and hand the parsed level straight to the builder, so
 * that one changed field can be checked alone. Lookups then go by object name or by component
 * type, which makes those names part of what is tested. Two tests write level files to a temporary
 * folder to cover overriding and refusal, one compares the file's enums with the game's, and the
 * last runs frames with a spawned train.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "data/levels/LevelFileReader.h"
#include "models/LevelLook.h"
#include "scenes/levels/LevelFileToGame.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "scenes/levels/LevelScenes.h"
#include "data/levels/LineGeometry.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "scenes/trains/TrainTemplates.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "world/TrainStationTransform.h"
#include "widgets/ButtonAnims.h"
#include "train/TrainManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailJunction.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/RailVehicle.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "data/levels/LevelValidator.h"
#include "world/TrainStaticCamera.h"
#include "level/CatchTrainHandler.h"
#include "world/CharacterAnimSelector.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "world/OnTriggerFunctionalities.h"
#include "platform/render/Animator.h"
#include "platform/tween/WaypointMover.h"
#include "level/TrainBreakScript.h"
#include "world/AIWayPointMovement.h"
#include "world/AITrainSignalHandler.h"
#include "world/CarAIEnableOnTrigger.h"
#include "world/TrackChangeHandler.h"
#include "world/TrainAIEnableOnTrigger.h"
#include "world/InstructionTriggerScript.h"
#include "world/TrainSignalController.h"
#include "world/TrainSignalHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

namespace fs = std::filesystem;

// Wrapping the macro in fs::path makes each following slash join path parts. This folder supplies
// the career levels such as Level1, so expected counts for Level1 have to change together with its
// file.
const fs::path kAssetLevels = fs::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels";
// Levels made for tests. The tests use the straight two-station line and Level902, which has a
// junction and a signal, from here.
const fs::path kFixtureLevels = fs::path(TRACKLINE_FIXTURE_DIR) / "levels";

// Tallies trigger zones by state, with switched-off objects included. The map is returned by
// value, so a caller indexing a state that no zone has gets 0 and its EXPECT_EQ fails with a clear
// number.
std::map<eTRIGGER_STATE, int> ZoneCounts() {
    std::map<eTRIGGER_STATE, int> counts;
    for (auto* z : tl::FindObjectsOfType<TriggerPropertiesForTrain>(true)) ++counts[z->mTriggerState];
    return counts;
}

// The scene manager is reached through static calls, so registered scenes would outlive a test.
// Clearing it on both sides of each test keeps checks such as "Level77 is not registered"
// independent of the order in which tests run.
class LevelSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::SceneManager::ResetState();
    }
    // Undoes SetUp in reverse: the scene manager is reset while the engine fixture is still up,
    // and the fixture is taken down after that.
    void TearDown() override {
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
    }
    // Registers the career folder with the fixture folder as an extra one, then loads at once. The
    // function has to return void for ASSERT_TRUE to compile, and a failed assertion returns from
    // Load, not from the test that called it.
    void Load(const std::string& scene) {
        tl::RegisterLevelScenes(kAssetLevels, {kFixtureLevels});
        ASSERT_TRUE(tl::SceneManager::LoadSceneNow(scene));
    }
};

TEST_F(LevelSceneTest, Level1BuildsEveryNamedObject) {
    Load("Level1");
    for (const std::string& name : tl::LevelSceneBuilder::NamedObjects(3)) {
        tl::GameObject* g = tl::GameObject::Find(name);
        EXPECT_NE(g, nullptr) << name;
    }
    // Every button of the level exists (the door-close button waits switched off).
    std::map<std::string, int> buttons;
    for (auto* b : tl::FindObjectsOfType<tl::Button>(true)) {
        ++buttons[b->name()];
        // Exactly one listener is required: with none a press would do nothing, and with two it
        // would be handled twice.
        EXPECT_EQ(b->onClick.listenerCount(), 1u) << b->name() << " reaches no dispatcher";
    }
    // Indexing the map with a name that was not found yields 0, so a missing button fails here. A
    // count above 1 passes, because several buttons may share a name.
    for (const std::string& name : tl::LevelSceneBuilder::ButtonNames()) EXPECT_GT(buttons[name], 0) << name;
}

TEST_F(LevelSceneTest, PopUpsArePageGroupsOnHiddenCanvases) {
    Load("Level1");
    for (const char* name : {"LevelComplete", "LevelFailed", "LevelCrashed", "PausePopUp", "ExitCanvas", "RatePopUp",
                             "SharePopUp"}) {
        tl::GameObject* g = tl::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_NE(g->GetComponent<ButtonAnims>(), nullptr) << name;
        ASSERT_NE(g->GetComponent<tl::Canvas>(), nullptr) << name;
        // A pop-up is hidden by its disabled Canvas component, while its object remains in the
        // scene and can be found by name.
        EXPECT_FALSE(g->GetComponent<tl::Canvas>()->enabled()) << name;
    }
    EXPECT_NE(tl::GameObject::Find("NewTutorialUI")->GetComponent<ButtonAnims>(), nullptr);
    for (const char* name : {"GamePlayUICanvas", "HUD-Display", "Catch-LeaveTrain", "TutorialUICanvas"})
        EXPECT_NE(tl::GameObject::Find(name)->GetComponent<tl::Canvas>(), nullptr) << name;
}

// The numbers in this test are those of Level1.json. Adding a zone, a figure or an obstacle to
// that file means changing the matching count here.
TEST_F(LevelSceneTest, Level1CarriesItsRecordsAndZones) {
    Load("Level1");
    LevelData* data = LevelData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->gameObject()->name, "LevelData");
    // An ASSERT rather than an EXPECT, because the next line reads element 0 and must not run on
    // an empty list.
    ASSERT_EQ(data->_levelInfo.size(), 1u);
    EXPECT_EQ(data->_levelInfo[0]._LevelNo, 1);
    EXPECT_EQ(data->mi_CoinReward1, 500);
    EXPECT_EQ(data->mi_CoinReward2, 850);
    EXPECT_EQ(data->mi_XPRequired3, 1200);

    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->_stationCharacterInfo.size(), 2u);
    for (const StationCharacterInfo& s : manager->_stationCharacterInfo) {
        ASSERT_TRUE(s._StationTrigger);
        EXPECT_TRUE(s._StationTrigger->isTrigger());
        EXPECT_EQ(s._StationTrigger->gameObject()->GetComponent<TriggerPropertiesForTrain>()->mTriggerState,
                  eTRIGGER_STATE::StationStop);
        EXPECT_TRUE(s._StationStopPoint);
        ASSERT_TRUE(s._StationRoadBlocker);
        EXPECT_FALSE(s._StationRoadBlocker->GetComponent<tl::BoxCollider>()->isTrigger());  // a solid stop
    }
    EXPECT_EQ(manager->_stationCharacterInfo[0]._characterInStation.size(), 3u);
    EXPECT_EQ(manager->_characterInStation.size(), 4u);
    EXPECT_EQ(manager->_Characters.size(), 2u);
    // This level offers no switch. Level902, which has a junction, is where the list gets its one
    // entry.
    EXPECT_TRUE(manager->_scrTrackChange.empty());

    auto zones = ZoneCounts();
    EXPECT_EQ(zones[eTRIGGER_STATE::SpeedLimiter], 6);
    EXPECT_EQ(zones[eTRIGGER_STATE::Horn], 2);  // the horn zone and the crossing's
    EXPECT_EQ(zones[eTRIGGER_STATE::HornGateClose], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::StationStop], 2);
    EXPECT_EQ(zones[eTRIGGER_STATE::RightTrainStationTrigger], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::LeftTrainStationTrigger], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::TrainSignalAlert], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::TrainSignalAlertExit], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::AITrainStart], 1);
    EXPECT_EQ(zones[eTRIGGER_STATE::AICarStart], 1);
    // Entries and exits must balance: two stretches change the camera, and each needs a zone that
    // changes it back.
    EXPECT_EQ(zones[eTRIGGER_STATE::StaticCameraEntry], 2);  // a fixed camera and a cab stretch
    EXPECT_EQ(zones[eTRIGGER_STATE::StaticCameraExit], 2);
    EXPECT_EQ(tl::FindObjectsOfType<InstructionTriggerScript>(true).size(), 4u);

    // The platform-side zone points the controller at the station's camera.
    for (auto* side : tl::FindObjectsOfType<TrainStationTransform>(true)) {
        ASSERT_TRUE(side->_stationTransform);
        EXPECT_EQ(side->_stationTransform->name, "StationCameraPoint");
    }
    // Obstacles the train can crash into.
    EXPECT_EQ(tl::GameObject::FindGameObjectsWithTag("Obstacle").size(), 3u);  // the freight train, a car, a van
}

TEST_F(LevelSceneTest, ZonesAreOnTheLineAtTheirDistance) {
    Load("Level1");
    // The file is read a second time, apart from the scene, so the expected positions come from
    // the level's data and not from the objects being checked.
    const auto read = tl::LevelFileReader::Load(kAssetLevels / "Level1.json");
    ASSERT_TRUE(read.ok());
    const tl::LineGeometry line(read.level->line);
    // The start point and the last station's stop marker, where the file puts them.
    const glm::vec3 start = tl::GameObject::Find("TrainStartPoint")->transform().position();
    EXPECT_LT(glm::length(start - line.Place(read.level->startAt, 0.0f)), 1e-3f);
    // Every station-stop box covers its stretch of the line.
    for (auto* z : tl::FindObjectsOfType<TriggerPropertiesForTrain>(true)) {
        if (z->mTriggerState != eTRIGGER_STATE::StationStop) continue;
        auto* box = z->GetComponent<tl::BoxCollider>();
        const glm::vec3 centre = z->transform()->position();
        float gap = 0.0f;
        // Nearest reports through its second argument how far the point lies from the line. The
        // box centre has to be within 0.5 of it, which also holds for a station on a curve, where
        // a fixed coordinate could not be compared.
        line.Nearest(centre, &gap);
        EXPECT_LT(gap, 0.5f);
        // The box's z size is its extent along the line, so a stop zone 40 long gives a box 40
        // deep.
        EXPECT_NEAR(box->size().z, 40.0f, 0.5f);
    }
}

TEST_F(LevelSceneTest, TracksFollowTheLineThroughCurvesAndJunctions) {
    Load("Level1");
    const auto read = tl::LevelFileReader::Load(kAssetLevels / "Level1.json");
    ASSERT_TRUE(read.ok());
    const tl::LineGeometry line(read.level->line);
    // One track per piece, each following on from the one before.
    auto tracks = tl::FindObjectsOfType<tl::RailTrack>(true);
    // Equal counts also show that the freight train's crossing track adds no RailTrack: that train
    // moves by waypoints.
    ASSERT_EQ(tracks.size(), read.level->line.size());
    // Distance along the whole line at which the current track starts. With pieces of 100 and 50,
    // a point 25 into the second is compared with the line at 125.
    float along = 0.0f;
    for (tl::RailTrack* t : tracks) {
        // Samples both ends and the three quarter points. A piece of length 100 is checked at 0,
        // 25, 50, 75 and 100, so a curve drawn as a straight chord would show up in the middle
        // samples.
        for (float s = 0.0f; s <= t->length(); s += t->length() / 4.0f)
            EXPECT_LT(glm::length(t->PointAt(s) - line.At(along + s).position), 0.05f) << t->name() << " at " << s;
        tl::RailTrack* next = nullptr;
        tl::RailEnd entry = tl::RailEnd::Start;
        // The last piece is left out because nothing follows it. For the others, leaving by the
        // end has to enter the next track at its start, so that the direction of travel is kept.
        if (t != tracks.back()) {
            ASSERT_TRUE(t->Next(tl::RailEnd::End, next, entry)) << t->name();
            EXPECT_EQ(entry, tl::RailEnd::Start);
        }
        along += t->length();
    }
    // The pieces together must cover the line with no stretch missing or doubled. The tolerance
    // allows for the rounding that builds up while adding float lengths.
    EXPECT_NEAR(along, line.length(), 0.01f);
}

TEST_F(LevelSceneTest, AJunctionSplitsTheLineAndItsRouteRejoins) {
    Load("Level902");
    auto tracks = tl::FindObjectsOfType<tl::RailTrack>(true);
    EXPECT_EQ(tracks.size(), 3u + 5u);  // before, the loop's stretch, after, and the route's five pieces
    float routeLength = 0.0f;
    for (auto* t : tl::GameObject::Find("Route_J1")->GetComponentsInChildren<tl::RailTrack>()) routeLength += t->length();
    EXPECT_NEAR(routeLength, 225.66f, 0.1f);
    auto junctions = tl::FindObjectsOfType<tl::RailJunction>(true);
    // The two are the split and the place where the route comes back, named Junction_J1 and
    // Junction_J1_Rejoin.
    ASSERT_EQ(junctions.size(), 2u);
    tl::RailJunction* split = tl::GameObject::Find("Junction_J1")->GetComponent<tl::RailJunction>();
    ASSERT_NE(split, nullptr);
    ASSERT_NE(split->divergingRoute(), nullptr);
    // Following the diverging route from the junction leads back onto the line at the rejoin.
    tl::RailTrack* t = split->divergingRoute();
    tl::RailTrack* next = nullptr;
    tl::RailEnd entry = tl::RailEnd::Start;
    // Starts at 1 because the diverging route's first track is already in hand. Four steps along
    // the route then make the five pieces counted above.
    int pieces = 1;
    // Next has to be called first, as it fills in the track whose name is then tested. rfind with
    // position 0 is a prefix test, so the walk stops at the first track whose name does not begin
    // with Route_J1. After the loop, t is the route's last piece and next is the track beyond it.
    while (t->Next(tl::RailEnd::End, next, entry) && next->gameObject()->name.rfind("Route_J1", 0) == 0) {
        t = next;
        ++pieces;
    }
    EXPECT_EQ(pieces, 5);
    const glm::vec3 rejoin = tl::GameObject::Find("Junction_J1_Rejoin")->transform().position();
    EXPECT_LT(glm::length(t->EndPoint(tl::RailEnd::End) - rejoin), 0.5f);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->PointAt(0.0f).z, 1125.43f, 0.01f);  // onto the line past the rejoin
    // A freshly loaded junction is not thrown, so the diverging route has to be chosen during
    // play.
    EXPECT_FALSE(split->thrown());

    // The switch on offer: the junction's first child, in the level's list of switches.
    LevelManager* manager = LevelManager::Instance();
    ASSERT_EQ(manager->_scrTrackChange.size(), 1u);
    tl::GameObject* offer = manager->_scrTrackChange[0].startCollider.get();
    ASSERT_NE(offer, nullptr);
    // The position among the children matters as well as the object: another child placed before
    // the offer zone would fail this check.
    EXPECT_EQ(split->gameObject()->transform().GetChild(0)->gameObject(), offer);
    auto* props = offer->GetComponent<TriggerPropertiesForTrain>();
    EXPECT_EQ(props->mTriggerState, eTRIGGER_STATE::DirectionChangeEnable);
    EXPECT_EQ(props->mDirection, eDIRECTION_TO_CHANGE::Right);
    EXPECT_NEAR(offer->transform().position().z, 800.0f, 0.01f);
    auto zones = ZoneCounts();
    EXPECT_EQ(zones[eTRIGGER_STATE::DirectionChangeDisable], 1);
}

TEST_F(LevelSceneTest, SignalsAreWiredToTheirZones) {
    Load("Level902");
    tl::GameObject* signal = tl::GameObject::Find("Signal_S1");
    ASSERT_NE(signal, nullptr);
    auto* handler = signal->GetComponent<TrainSignalHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(signal->GetComponent<TriggerPropertiesForTrain>()->mTriggerState, eTRIGGER_STATE::TrainSignalAlert);
    EXPECT_EQ(handler->mCurrentSignal, e_TRAIN_SIGNAL::Green);
    ASSERT_TRUE(handler->_trainAlertEntryCollider);
    // The alert zone shares the signal's own object, so its place on the line cannot come from the
    // object's position. The checks below therefore read the centre of the collider's bounds.
    EXPECT_EQ(handler->_trainAlertEntryCollider->gameObject(), signal);
    // The alert box lies on the line at alertAt, though the signal stands beside it further on.
    const glm::vec3 alert = handler->_trainAlertEntryCollider->bounds().center();
    EXPECT_NEAR(alert.z, 1600.0f, 0.01f);
    EXPECT_NEAR(alert.x, 0.0f, 0.01f);
    ASSERT_TRUE(handler->_trainAlertExitCollider);
    EXPECT_EQ(handler->_trainAlertExitCollider->GetComponent<TriggerPropertiesForTrain>()->mTriggerState,
              eTRIGGER_STATE::TrainSignalAlertExit);
    // Unlike the alert box, the exit zone is an object of its own standing on the line, so its
    // transform gives the distance directly.
    EXPECT_NEAR(handler->_trainAlertExitCollider->transform()->position().z, 1795.0f, 0.01f);
    ASSERT_TRUE(handler->AISignalCollider);
    auto* release = handler->AISignalCollider->GetComponent<AITrainSignalHandler>();
    ASSERT_NE(release, nullptr);
    // The zone for AI trains points back to the same handler, which ties both kinds of traffic to
    // one signal state.
    EXPECT_EQ(release->_trainSignalHandler.get(), handler);
    EXPECT_TRUE(handler->mg_signalRed);
    EXPECT_TRUE(handler->SignalEffect[1]);
}

// Mostly checks references between objects. A missing one would not stop the level from loading;
// it would only show once the train reached the zone, so each link is looked up here by name.
TEST_F(LevelSceneTest, TrafficCrossingsCamerasAndControlsAreWired) {
    Load("Level1");
    // The freight train waits at its first waypoint until its start zone sets it going.
    auto* freight = tl::GameObject::Find("AITrain_T1")->GetComponent<AIWayPointMovement>();
    ASSERT_NE(freight, nullptr);
    EXPECT_FALSE(freight->mb_IsStart);
    ASSERT_EQ(freight->_WayPoints.size(), 2u);
    auto* start = tl::GameObject::Find("AITrainStart_T1")->GetComponent<TrainAIEnableOnTrigger>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->_TrainAIScript.get(), freight);
    // The crossing's gate and its traffic.
    auto* gate = tl::GameObject::Find("HornGateClose_0")->GetComponent<OnTriggerFunctionalities>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::HornGateClose);
    EXPECT_TRUE(gate->_ArrayOfGameObjects[0]);
    EXPECT_TRUE(gate->_ArrayOfGameObjects[1]);
    auto* cars = tl::GameObject::Find("AICarStart_0")->GetComponent<CarAIEnableOnTrigger>();
    ASSERT_NE(cars, nullptr);
    ASSERT_EQ(cars->_CarsAIScript.size(), 2u);
    // Like the freight train, the cars stand still after loading; the start zone holds the list of
    // those it sets going.
    EXPECT_FALSE(cars->_CarsAIScript[0]->isMoving());
    // The fixed camera over the crossing.
    auto* view = tl::GameObject::Find("StaticCameraEntry_0")->GetComponent<TrainStaticCamera>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->cameraMode, e_CAMERA_MODE::OnPlaceView);
    EXPECT_EQ(view->_currentTransform->name, "StaticCameraPoint_0");
    // The timer, the brake and direction buttons, the door buttons, the hint panel.
    EXPECT_NE(tl::GameObject::Find("TimerText")->GetComponent<GameTimerHandler>(), nullptr);
    auto* brake = tl::GameObject::Find("Halt")->GetComponent<TrainBreakScript>();
    auto* direction = tl::GameObject::Find("Reverse")->GetComponent<TrainBreakScript>();
    ASSERT_NE(brake, nullptr);
    ASSERT_NE(direction, nullptr);
    // The brake and the direction button carry the same component, and isReverse is what tells
    // them apart.
    EXPECT_FALSE(brake->isReverse);
    EXPECT_TRUE(direction->isReverse);
    EXPECT_TRUE(direction->reverseIndication);
    auto* doors = CatchTrainHandler::Instance();
    ASSERT_NE(doors, nullptr);
    // The instance can be reached while the component is disabled. The automatic boarding test
    // covers the opposite case, where it has to be enabled.
    EXPECT_FALSE(doors->enabled());  // Level1 starts with the door buttons
    ASSERT_EQ(doors->btnDoor.size(), 2u);
    // The order is fixed: index 0 opens the doors and index 1 closes them.
    EXPECT_EQ(doors->btnDoor[0]->name, "DoorOpen");
    EXPECT_EQ(doors->btnDoor[1]->name, "DoorClose");
    EXPECT_NE(InstructionHandler::Instance.get(), nullptr);
    // Every figure can be animated.
    for (auto* look : tl::FindObjectsOfType<tl::LevelLook>(true)) {
        // Trees, platforms and vehicles carry a LevelLook too, but only figures need the animation
        // components.
        if (look->kind != "figure") continue;
        EXPECT_NE(look->GetComponent<CharacterAnimSelector>(), nullptr) << look->name();
        EXPECT_NE(look->GetComponent<tl::Animator>(), nullptr) << look->name();
    }
}

// Changes two fields of the straight fixture in memory and builds it directly, without registering
// a scene. Boarding decides whether the handler is enabled, and the pose decides which flag the
// figure gets.
TEST_F(LevelSceneTest, AnAutomaticStartLetsTheBoardingHandlerTick) {
    std::ifstream in(kFixtureLevels / "straight-two-stations.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["boarding"] = "automatic";
    doc["stations"][0]["waiting"][0]["pose"] = "talkingOnPhone";
    auto read = tl::LevelFileReader::FromJson(doc);
    ASSERT_TRUE(read.ok());
    {
        // The inner braces end the batch as soon as the level is built, so the checks run after it
        // has closed.
        tl::Engine::Batch batch;
        tl::LevelSceneBuilder::Build(*read.level);
    }
    ASSERT_NE(CatchTrainHandler::Instance(), nullptr);
    EXPECT_TRUE(CatchTrainHandler::Instance()->enabled());
    // The two numbers are the station's index and the figure's index among those waiting, so this
    // is the passenger whose pose was changed above.
    auto* figure = tl::GameObject::Find("Passenger_0_0")->GetComponent<CharacterAnimSelector>();
    EXPECT_TRUE(figure->talkingOnPhone);
    // Choosing a pose has to leave the idle flag off; with both set, the figure would ask for two
    // animations.
    EXPECT_FALSE(figure->idle);
}

TEST_F(LevelSceneTest, TheJunctionsSwitchIsInTheLevelsList) {
    Load("Level902");
    LevelManager* manager = LevelManager::Instance();
    ASSERT_EQ(manager->_scrTrackChange.size(), 1u);
    TrackChangeHandler* handler = manager->_scrTrackChange[0].trackChanger.get();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->gameObject()->name, "Junction_J1");
    // The handler sits on the same object as the rail junction, so the entry in the level's list
    // leads to the junction it belongs to.
    EXPECT_NE(handler->GetComponent<tl::RailJunction>(), nullptr);
}

TEST_F(LevelSceneTest, ASemaphoreClearsByItsOwnTimer) {
    std::ifstream in(kFixtureLevels / "straight-two-stations.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // Adds one semaphore to a level that is otherwise unchanged. The 30 in clearAfter is expected
    // back as mf_TargetTime, together with mb_IsEnableUpdate, which lets the timer run.
    doc["signals"] = nlohmann::json::parse(R"([{"id": "M1", "kind": "semaphore", "at": 700, "aspect": "Red", "clearAfter": 30}])");
    auto read = tl::LevelFileReader::FromJson(doc);
    ASSERT_TRUE(read.ok());
    // Reading and validating are separate steps, and the validator returns a list of problems. The
    // builder is called directly here, so the edited level is checked first.
    ASSERT_TRUE(tl::LevelValidator::Validate(*read.level).empty());
    {
        tl::Engine::Batch batch;
        tl::LevelSceneBuilder::Build(*read.level);
    }
    auto* semaphore = tl::GameObject::Find("Signal_M1")->GetComponent<TrainSignalController>();
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(semaphore->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_TRUE(semaphore->mb_IsEnableUpdate);
    EXPECT_FLOAT_EQ(semaphore->mf_TargetTime, 30.0f);
    ASSERT_TRUE(semaphore->_trainAlertExitCollider);
    EXPECT_TRUE(semaphore->mg_signalIndicator);
    EXPECT_EQ(tl::GameObject::Find("Signal_M1")->GetComponent<TriggerPropertiesForTrain>(), nullptr);  // no alert zone
}

TEST_F(LevelSceneTest, LooksNameWhatEachObjectShouldShow) {
    Load("Level1");
    std::map<std::string, int> looks;
    // Counts by kind, with switched-off objects included. Kinds that are few and fixed are
    // compared exactly below, while trees and figures only need to pass a minimum, so small
    // changes to the scenery do not break the test.
    for (auto* look : tl::FindObjectsOfType<tl::LevelLook>(true)) ++looks[look->kind];
    EXPECT_EQ(looks["theme.plains"], 1);
    EXPECT_EQ(looks["platform"], 3);
    EXPECT_EQ(looks["train.freight"], 1);
    EXPECT_EQ(looks["vehicle.car"], 1);
    EXPECT_GT(looks["scenery.tree"], 20);
    EXPECT_GT(looks["figure"], 8);
    EXPECT_EQ(looks["track.ballast"], 1 + 1);  // the line and the freight train's crossing track
}

TEST_F(LevelSceneTest, ExtraFoldersOverrideAndInvalidFilesAreRefused) {
    const test_support::TempFolder temp("trackline-level-dir");
    const fs::path& dir = temp.path();
    std::ifstream in(kFixtureLevels / "straight-two-stations.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["level"]["_LevelNo"] = 1;  // replaces the career's first level
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is read.
    std::ofstream(dir / "Level1.json") << doc.dump(2);
    doc["level"]["_LevelNo"] = 77;
    // Erased only after the first file was written, so Level1.json keeps its stop zone and
    // broken.json alone is refused.
    doc["stations"][1].erase("stopZone");
    std::ofstream(dir / "broken.json") << doc.dump(2);

    // Remembers where the log stands, so that messages from earlier tests cannot satisfy the
    // checks below.
    const std::size_t logStart = tl::Log::LineCount();
    tl::RegisterLevelScenes(kAssetLevels, {dir});
    EXPECT_TRUE(tl::SceneManager::Has("Level1"));
    EXPECT_FALSE(tl::SceneManager::Has("Level77"));
    EXPECT_TRUE(tl::Log::Contains((dir / "broken.json").string() + ": stations[1].stopZone: a station needs a stop zone",
                                  logStart));
    EXPECT_TRUE(tl::Log::Contains("Level1: " + (dir / "Level1.json").string() + " replaces", logStart));
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level1"));
    auto tracks = tl::FindObjectsOfType<tl::RailTrack>(true);
    // Shows that the replacement is what loads: one straight track 1200 long.
    ASSERT_EQ(tracks.size(), 1u);  // the straight fixture's line
    EXPECT_NEAR(tracks[0]->length(), 1200.0f, 0.01f);
}

// One bad file in a --levels folder is refused with the file, the field and the reason; the
// rest of the folder still loads.
TEST_F(LevelSceneTest, AFileTheReaderRefusesLeavesTheRestOfTheFolderLoaded) {
    test_support::TempFolder dir("trackline-level-dir");
    std::ifstream in(kFixtureLevels / "straight-two-stations.json");
    // The fixture is kept as text because two of the faults cannot survive a JSON object: 1e400
    // does not fit a double, and a repeated key would be merged into one.
    std::stringstream text;
    text << in.rdbuf();
    auto write = [&](int number, const std::string& find, const std::string& replace) {
        std::string t = text.str();
        // 15 is the length of the searched text, quotes and number included. The fixture must
        // spell the field exactly like this: if find fails, replace throws std::out_of_range.
        t.replace(t.find("\"_LevelNo\": 901"), 15, "\"_LevelNo\": " + std::to_string(number));
        // An empty search text means that only the level number changes, which is how the valid
        // file 984 is written.
        if (!find.empty()) t.replace(t.find(find), find.size(), replace);
        const fs::path file = dir / ("Level" + std::to_string(number) + ".json");
        std::ofstream(file) << t;
        // The path is returned because the log messages start with it.
        return file.string();
    };
    const std::string huge = write(981, "\"startAt\": 150", "\"startAt\": 1e400");
    const std::string twice = write(982, "\"startAt\": 150", "\"startAt\": 150, \"startAt\": 160");
    const std::string moon = write(983, "\"theme\": \"plains\"", "\"theme\": \"moon\"");
    // The valid neighbour: it has to load although three other files in the folder are refused.
    write(984, "", "");

    const std::size_t logStart = tl::Log::LineCount();
    tl::RegisterLevelScenes(kAssetLevels, {dir.path()});
    EXPECT_TRUE(tl::SceneManager::Has("Level984"));
    EXPECT_TRUE(tl::SceneManager::Has("Level1"));
    for (const char* refused : {"Level981", "Level982", "Level983"}) EXPECT_FALSE(tl::SceneManager::Has(refused)) << refused;
    // A refused file logs the field with its reason, and the huge number is also checked for a
    // closing line saying that the level was refused.
    EXPECT_TRUE(tl::Log::Contains(huge + ": startAt: number out of range", logStart));
    EXPECT_TRUE(tl::Log::Contains(huge + ": level refused", logStart));
    EXPECT_TRUE(tl::Log::Contains(twice + ": startAt: duplicate field", logStart));
    // The text stops partway through the list of kinds, so kinds listed after coast can change
    // without breaking this check.
    EXPECT_TRUE(tl::Log::Contains(moon + ": scenery.theme: unknown kind \"moon\" (expected city, coast,", logStart));
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("Level984"));
}

// The file's own names stand for the game's values of the same names.
TEST(LevelFileToGame, EachFileNameMapsToTheGameValueOfThatName) {
    // Takes a table of value and name pairs, converts each value to the game's enum and turns that
    // back into text. Comparing names catches a mapping to the wrong enumerator even where the
    // underlying numbers agree.
    auto check = [](const auto& values) {
        for (const auto& [value, name] : values) EXPECT_EQ(tl::EnumToString(tl::ToGame(value)), name) << name;
    };
    check(tl::EnumNames<tl::SwipeDirection>::values);
    check(tl::EnumNames<tl::SignalAspect>::values);
    check(tl::EnumNames<tl::CameraView>::values);
    check(tl::EnumNames<tl::TutorialHint>::values);
    // The record is filled by position with five different numbers, so two swapped fields would be
    // noticed. The minimum of 1500 lies above the maximum of 900, which shows that the conversion
    // copies both without sorting them.
    const LevelInfo info = tl::ToGame(tl::LevelRecord{7, 300, 2, 1500, 900});
    EXPECT_EQ(info._LevelNo, 7);
    EXPECT_EQ(info._LevelSec, 300);
    EXPECT_EQ(info._LevelStop, 2);
    EXPECT_EQ(info._LevelMinRewards, 1500);
    EXPECT_EQ(info._LevelMaxRewards, 900);
}

TEST_F(LevelSceneTest, ALoadedLevelRunsFramesWithTheTrainOnItsRails) {
    // Must come before loading, so that the templates are there when the level spawns its train.
    // The other tests in this fixture do without it because they do not look at the spawned train.
    RegisterTrainTemplates();
    Load("Level902");
    // Taken after loading, so the search for "failed" below covers only what the frames log.
    const std::size_t logStart = tl::Log::LineCount();
    Frames(120);
    auto* spawner = tl::FindObjectOfType<TrainManager>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->_CurrentTrainObject);
    auto* vehicle = spawner->_CurrentTrainObject->GetComponent<tl::RailVehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(vehicle->onRails());
    // After 120 frames without any throttle the train must still stand within 1 of where it was
    // placed, so rolling away fails as much as a wrong start.
    EXPECT_NEAR(spawner->_CurrentTrainObject->transform().position().z, 150.0f, 1.0f);  // at the start point
    // The spawner woke the follow camera once the train existed.
    ASSERT_TRUE(spawner->_smoothFollow);
    EXPECT_TRUE(spawner->_smoothFollow->enabled());
    EXPECT_EQ(spawner->_smoothFollow->gameObject()->name, "Main Camera");
    for (const std::string& line : tl::Log::Lines(logStart)) EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    // The first tick switched the scenery and the track look on.
    EXPECT_NE(tl::GameObject::Find("Theme_hills"), nullptr);
    EXPECT_NE(tl::GameObject::Find("Path_ballast"), nullptr);
}

}  // namespace
