/*
 * Runs the station controller, the message label and the character animation flags through
 * simulated frames and checks the scene after each step. The stop tests fill the lists of a train
 * and a level manager, call one method of gpm->stations, then advance frames to watch passengers
 * walk and vanish. The message tests work the same way on the warning label, and the animation
 * tests build single figures and read the parameters their animator received. Sixty frames make a
 * second, so the frame counts are chosen just before or just after a timed event. The train and
 * level manager are shared through static instances, set and cleared around each stop test.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/CharacterInfo.h"
#include "world/CharacterAnimSelector.h"
#include "level/LevelManager.h"
#include "level/StationTestFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/tween/WaypointMover.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameManager.h"
#include "train/TrainMovementScript.h"

namespace {

// The controller of StationTest with a train standing at a station: door points on each
// side, an engine body, and the level manager's lists.
class StationStopTest : public StationTest {
protected:
    // The station calls under test take no train or manager as arguments, so both are published
    // through SetInstance here.
    void SetUp() override {
        StationTest::SetUp();
        tl::GameObject* root = tl::GameObject::Create("Train");
        root->SetActive(false);  // only its data is used
        train = root->AddComponent<TrainMovementScript>();
        TrainMovementScript::SetInstance(train);
        train->_EngineRigidBody = tl::GameObject::Create("Engine")->AddComponent<tl::Rigidbody>();
        // Left doors stand at x -2 and right doors at x 2, each at z 0, 10 and 20. The positions
        // and walking times expected below all follow from these numbers.
        for (int k = 0; k < 3; ++k) {
            train->_LeftSideDoorPoints.emplace_back(Point("LeftDoor" + std::to_string(k), glm::vec3(-2, 0, 10.0f * k)));
            train->_RightSideDoorPoints.emplace_back(Point("RightDoor" + std::to_string(k), glm::vec3(2, 0, 10.0f * k)));
        }
        manager = tl::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        LevelManager::SetInstance(manager);
    }
    // The instances are static and outlive a test, so they are cleared before the base scene goes;
    // otherwise the next test could meet pointers to objects of this one.
    void TearDown() override {
        TrainMovementScript::SetInstance(nullptr);
        LevelManager::SetInstance(nullptr);
        StationTest::TearDown();
    }
    static tl::GameObject* Point(const std::string& name, const glm::vec3& at) {
        tl::GameObject* g = tl::GameObject::Create(name);
        g->transform().SetPosition(at);
        return g;
    }
    // A figure with its animation flags and controller.
    static tl::GameObject* Figure(const std::string& name, const glm::vec3& at) {
        // The batch holds back the components' start until this function returns, so the selector
        // already sees the two flags set below. Without it the selector would start with
        // isCharacterMoveOnStation still unset and drop the pose.
        tl::Engine::Batch batch;
        tl::GameObject* g = Point(name, at);
        g->AddComponent<tl::Animator>();
        auto* anim = g->AddComponent<CharacterAnimSelector>();
        anim->isCharacterMoveOnStation = true;  // keeps the pose the test gives it
        anim->idle = true;
        return g;
    }
    static glm::vec3 At(const tl::GameObject* g) { return g->transform().position(); }

    TrainMovementScript* train = nullptr;
    LevelManager* manager = nullptr;
};

TEST_F(StationStopTest, StopsCountDownToTheLastStation) {
    // The steps below rely on exactly two stops: the first takes the count from 2 to 1 and is a
    // middle station, the second takes it from 1 to 0 and is the last.
    ASSERT_EQ(levelData->_levelInfo[0]._LevelStop, 2);
    timer->isTimmerUpdate = true;
    gpm->cameras.iCameraCurrentView = 2;
    gpm->stations.OnStationStopLevelBase();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::MiddleStation);
    EXPECT_EQ(levelData->_levelInfo[0]._LevelStop, 1);
    EXPECT_EQ(gpm->cameras.cameraOldTag, 2);
    EXPECT_EQ(warning->text, "Station Reached");
    EXPECT_EQ(warning->color, tl::Color::green());
    EXPECT_FLOAT_EQ(train->_EngineRigidBody->drag, 100.0f);
    EXPECT_FALSE(Shown(controls));
    EXPECT_TRUE(Shown(doors));
    EXPECT_FALSE(timer->isTimmerUpdate);
    // The manager lists no passengers here, so the log entry is the only sign that the stop also
    // ran the step that lets them out.
    EXPECT_TRUE(Logged("OnStationLeaveTrain"));

    // Back to the driving state, as between two stations, before the stop that uses up the count.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    gpm->stations.OnStationStopLevelBase();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LastStation);
    EXPECT_EQ(levelData->_levelInfo[0]._LevelStop, 0);
}

TEST_F(StationStopTest, InEndlessModeEveryStopIsAMiddleStation) {
    GlobalVariables::isEndlessMode = true;
    // With one stop left, a normal level would report the last station, as the test above shows;
    // endless mode overrides that.
    levelData->_levelInfo[0]._LevelStop = 1;
    gpm->stations.OnStationStopLevelBase();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::MiddleStation);
}

TEST_F(StationStopTest, LeavingPassengersAppearAtTheirDoorAndWalkToTheirEndPoint) {
    struct Leaving {
        bool left;
        glm::vec3 end;
    };
    // From their doors the walks are 10 units (x -2 to -12), 20 units (z 10 to 30) and 4980 units
    // (z 20 to 5000). The last is there to exceed the walking limit.
    const Leaving leaving[] = {{true, glm::vec3(-12, 0, 0)}, {false, glm::vec3(2, 0, 30)}, {true, glm::vec3(-2, 0, 5000)}};
    tl::GameObject* holder = tl::GameObject::Create("LeavingPassengers");
    // The originals sit under an inactive parent, so a copy can only be active in the scene if it
    // is not left under that parent.
    holder->SetActive(false);
    for (int k = 0; k < 3; ++k) {
        LeaveCharacters c;
        c._Character = Figure("LeavingPassenger_" + std::to_string(k), glm::vec3(0));
        c._Character->transform().SetParent(&holder->transform());
        c.isLeftSide = leaving[k].left;
        c._EndPoint = Point("End" + std::to_string(k), leaving[k].end);
        manager->_Characters.push_back(c);
    }
    gpm->stations.OnStationLeaveTrain();
    tl::GameObject* copies[3];
    for (int k = 0; k < 3; ++k) {
        // Copies are told from their originals by the "(Clone)" suffix. The assertion ends the
        // test here if one is missing, before the pointers are used.
        copies[k] = tl::GameObject::Find("LeavingPassenger_" + std::to_string(k) + "(Clone)");
        ASSERT_NE(copies[k], nullptr) << k;
    }
    // Each copy stands at the door of its own index on its side.
    EXPECT_EQ(At(copies[0]), glm::vec3(-2, 0, 0));
    EXPECT_EQ(At(copies[1]), glm::vec3(2, 0, 10));
    // The door index is the place in the whole list, not a count per side: this is the second
    // passenger on the left, yet it gets the third left door, at z 20.
    EXPECT_EQ(At(copies[2]), glm::vec3(-2, 0, 20));
    // Walking at two units a second: 10 units take 5 s, 20 units take 10 s.
    Frames(150);
    // 150 frames are 2.5 s, so 5 units from x -2. The tolerance covers a single frame's step of
    // about 0.033.
    EXPECT_NEAR(At(copies[0]).x, -7.0f, 0.05f);
    EXPECT_TRUE(copies[0]->GetComponent<tl::Animator>()->GetBool("Walk"));
    EXPECT_TRUE(copies[0]->GetComponent<tl::Animator>()->GetBool("NormalWalk"));
    // That makes 600 frames, or 10 s, just what the 20 unit walk needs; the 10 unit walk ended at
    // 5 s.
    Frames(450);
    EXPECT_NEAR(glm::distance(At(copies[0]), leaving[0].end), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(At(copies[1]), leaving[1].end), 0.0f, 1e-3f);
    // Farther than 1000 units: it just stands at the door, and stays in the scene.
    EXPECT_EQ(At(copies[2]), glm::vec3(-2, 0, 20));
    EXPECT_TRUE(copies[2]->activeInHierarchy());
    EXPECT_FALSE(copies[2]->GetComponent<tl::Animator>()->GetBool("Walk"));
}

TEST_F(StationStopTest, ALeavingPassengerWithoutADoorPointIsSkipped) {
    // Four passengers for three right doors: indices 0 to 2 find a door, while index 3 lies past
    // the end of the list and must be skipped without stopping the others.
    for (int k = 0; k < 4; ++k) {
        LeaveCharacters c;
        c._Character = Figure("Leaver_" + std::to_string(k), glm::vec3(0));
        c.isLeftSide = false;
        c._EndPoint = Point("End" + std::to_string(k), glm::vec3(5, 0, 0));
        manager->_Characters.push_back(c);
    }
    gpm->stations.OnStationLeaveTrain();
    EXPECT_NE(tl::GameObject::Find("Leaver_2(Clone)"), nullptr);
    EXPECT_EQ(tl::GameObject::Find("Leaver_3(Clone)"), nullptr);
    EXPECT_TRUE(Logged("passenger 3 has no door point"));
}

TEST_F(StationStopTest, WaitingPassengersWalkToTheNearestDoorOfThePlatformSideAndDisappear) {
    StationCharacterInfo station;
    // Nearest to the second door; halfway between the first two (the first wins); too far
    // from every door to walk.
    const glm::vec3 places[] = {glm::vec3(8, 0, 11), glm::vec3(8, 0, 5), glm::vec3(2000, 0, 0)};
    for (int k = 0; k < 3; ++k) station._characterInStation.push_back({Figure("Waiting" + std::to_string(k), places[k]), places[k]});
    // An empty station at index 0 makes sure the passengers come from _iCurrentStationIndex, not
    // simply from the first entry.
    manager->_stationCharacterInfo.push_back(StationCharacterInfo{});
    // The manager gets a copy of the station, but both copies refer to the same figures, so the
    // local one can still be used for the checks below.
    manager->_stationCharacterInfo.push_back(station);
    gpm->stations._iCurrentStationIndex = 1;
    gpm->stations.mb_IsStationLeftSide = false;
    GameManager* progress = tl::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Set beforehand so that the check after the call can see the controller clear it.
    progress->isCharaterAnimationEnable = true;

    gpm->stations.OnStationReached();
    EXPECT_FALSE(progress->isCharaterAnimationEnable);
    const auto* first = station._characterInStation[0]._Character.get();
    const auto* tie = station._characterInStation[1]._Character.get();
    const auto* far = station._characterInStation[2]._Character.get();
    // They set off a tenth of a second later, with only walking left of their pose.
    Frames(6);
    // Six frames are exactly the 0.1 s wait, so nobody has moved yet; two frames later the walk
    // has begun.
    EXPECT_EQ(At(first), places[0]);
    Frames(2);
    EXPECT_NE(At(first), places[0]);
    EXPECT_FALSE(first->GetComponent<CharacterAnimSelector>()->idle);
    EXPECT_FALSE(first->GetComponent<tl::Animator>()->GetBool("Idle"));
    EXPECT_TRUE(first->GetComponent<tl::Animator>()->GetBool("Walk"));
    // A passenger too far away never starts walking, so it keeps its idle pose. It still vanishes
    // with the others below.
    EXPECT_TRUE(far->GetComponent<CharacterAnimSelector>()->idle);
    // 6.08 units at two a second: there after 3.14 s; but every boarder is gone after 3 s.
    Frames(170);
    EXPECT_TRUE(first->activeSelf());
    Frames(4);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(tie->activeSelf());
    EXPECT_FALSE(far->activeSelf());
    // After about 2.9 s of walking it has covered some 5.8 of its 6.08 units, so it vanishes just
    // short of the door at (2, 0, 10).
    EXPECT_LT(At(first).x, 2.5f);
    EXPECT_GT(At(first).z, 9.0f);
    // The one between two doors went for the first.
    EXPECT_LT(At(tie).z, 5.0f);
}

TEST_F(StationStopTest, AStationWithoutPassengersOrDoorsOnItsSideBoardsNobody) {
    manager->_stationCharacterInfo.push_back(StationCharacterInfo{});
    // First case: the current station has an empty passenger list, and the call has to get through
    // that.
    gpm->stations.OnStationReached();
    StationCharacterInfo station;
    station._characterInStation.push_back({Figure("Waiting", glm::vec3(4, 0, 0)), glm::vec3(4, 0, 0)});
    manager->_stationCharacterInfo[0] = station;
    // Second case: there is a passenger, but no door on the platform's side to walk to. The left
    // doors remain and must not be used instead.
    train->_RightSideDoorPoints.clear();
    gpm->stations.mb_IsStationLeftSide = false;
    gpm->stations.OnStationReached();
    // Four seconds, well past the 3 s after which boarders vanish, so a figure that is still
    // active was never taken as one.
    Frames(240);
    EXPECT_TRUE(station._characterInStation[0]._Character->activeSelf());
    EXPECT_EQ(At(station._characterInStation[0]._Character.get()), glm::vec3(4, 0, 0));
}

TEST_F(StationStopTest, FirstStationPassengersStopStrollingAndBoardOnTheirOwnSide) {
    tl::GameObject* left = Figure("Stroller", glm::vec3(-6, 0, 0));
    auto* mover = left->AddComponent<tl::WaypointMover>();
    mover->points = {glm::vec3(-6, 0, 0), glm::vec3(-6, 0, 100)};
    // The stroll has to be running so that the call has something to stop; left running, it would
    // move the figure as well while it walks to the door.
    mover->StartMoving();
    tl::GameObject* right = Figure("OtherSide", glm::vec3(6, 0, 20));
    // Here the flag beside each figure picks the side, so one call can board both. The walks go
    // from x -6 to -2 and from x 6 to 2.
    manager->_characterInStation = {{left, true}, {right, false}};
    gpm->stations.OnStationCatchTrain();
    EXPECT_FALSE(mover->isMoving());
    // Four units each: 0.1 s of waiting and 2 s of walking.
    Frames(130);
    EXPECT_NEAR(glm::distance(At(left), glm::vec3(-2, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(At(right), glm::vec3(2, 0, 20)), 0.0f, 1e-3f);
    EXPECT_TRUE(left->activeSelf());
    // 184 frames in total, or 3.07 s: the same 3 s limit as at later stations, although both
    // figures reached their doors at 2.1 s.
    Frames(54);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(StationStopTest, DepartureRetiresTheStationsMarkers) {
    StationCharacterInfo station;
    tl::GameObject* zone = tl::GameObject::Create("StationStop");
    station._StationTrigger = zone->AddComponent<tl::BoxCollider>();
    station._StationStopPoint = tl::GameObject::Create("StopPoint");
    station._StationRoadBlocker = tl::GameObject::Create("RoadBlocker");
    manager->_stationCharacterInfo.push_back(station);
    gpm->stations.RequestToHideStationObject(0);
    // The stop zone is retired by switching off its collider, while the stop point and road
    // blocker are deactivated as whole objects.
    EXPECT_FALSE(station._StationTrigger->enabled());
    EXPECT_FALSE(station._StationStopPoint->activeSelf());
    EXPECT_FALSE(station._StationRoadBlocker->activeSelf());
    // Only station 0 exists. An index past the end is logged and must not reach into the list.
    gpm->stations.RequestToHideStationObject(5);
    EXPECT_TRUE(Logged("RequestToHideStationObject: no station 5"));
}

// The floating message label.
class MessageTest : public StationTest {
protected:
    float LabelY() const { return warning->transform()->position().y; }
};

TEST_F(MessageTest, AMessageShowsAtOnceRisesAndIsClearedAfterOneAndAHalfSeconds) {
    const float rest = LabelY();
    gpm->screen.SetWarningText("250XP", tl::Color::white(), 0);
    EXPECT_EQ(warning->text, "250XP");
    EXPECT_EQ(warning->color, tl::Color::white());
    // The controller notes the label's resting height when a message starts.
    EXPECT_FLOAT_EQ(gpm->screen.OnWarningTextYPosition, rest);
    Frames(45);
    EXPECT_NEAR(LabelY(), rest + 200.0f, 5.0f);
    EXPECT_EQ(warning->text, "250XP");
    // 91 frames are 1.52 s, just past the clearing at 1.5 s, which also puts the label back at its
    // anchor.
    Frames(46);
    EXPECT_EQ(warning->text, "");
    EXPECT_EQ(warning->GetComponent<tl::RectTransform>()->anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(MessageTest, ADelayedMessageIsClearedBeforeItRises) {
    const float rest = LabelY();
    gpm->stations.GoAgain();
    EXPECT_EQ(warning->text, "Go Ahead for Next Station");
    EXPECT_EQ(gpm->stations._iCurrentStationIndex, 1);
    // 89 frames are 1.48 s, the last moment before clearing; two more pass the 1.5 s mark. The
    // height is compared on both sides of it to show that the rise had not begun.
    Frames(89);
    EXPECT_EQ(warning->text, "Go Ahead for Next Station");
    EXPECT_FLOAT_EQ(LabelY(), rest);
    Frames(2);
    EXPECT_EQ(warning->text, "");
    EXPECT_FLOAT_EQ(LabelY(), rest);
}

TEST_F(MessageTest, AnEarlierMessagesClearingCutsANewerOneShort) {
    gpm->screen.SetWarningText("- 100XP", tl::Color::red(), 0);
    Frames(60);
    gpm->screen.SetWarningText("250XP", tl::Color::white(), 0);
    // The new message starts again from the resting place.
    EXPECT_EQ(warning->GetComponent<tl::RectTransform>()->anchoredPosition(), glm::vec2(0.0f));
    // Frame 91 since the first message, but only 31 frames, about half a second, into the second.
    // A new message does not cancel the clearing already due, so that one empties the label.
    Frames(31);
    EXPECT_EQ(warning->text, "");
}

TEST_F(MessageTest, ANewLimitIsShownOnTheLimitLabel) {
    // The label starts with another number, so reading "30" afterwards proves that the call found
    // it and wrote to it.
    tl::UiFactory::CreateText("MaxSpeedText", hud, "60", {0, -300}, {100, 60});
    gpm->screen.SetSpeedLimit(30);
    ASSERT_TRUE(gpm->screen._SpeedLimitText);
    EXPECT_EQ(gpm->screen._SpeedLimitText->text, "30");
}

// The character animation flags.
// (On StationTest for its preference store: the progress object seeds it.)
class CharacterAnimationTest : public StationTest {
protected:
    CharacterAnimSelector* Make(bool moveOnStation, bool animationEnable, bool progressFlag) {
        // The progress object is made before the batch opens, so its flag is already in place when
        // the figure starts.
        if (progressFlag) tl::GameObject::Create("GameManager")->AddComponent<GameManager>()->isCharaterAnimationEnable = true;
        // The figure starts when the batch closes on return, after the flags and the pose are set.
        // That start decides whether the pose is saved or dropped, so callers see the outcome at
        // once.
        tl::Engine::Batch batch;
        tl::GameObject* g = tl::GameObject::Create("Figure");
        animator = g->AddComponent<tl::Animator>();
        auto* anim = g->AddComponent<CharacterAnimSelector>();
        anim->isCharacterMoveOnStation = moveOnStation;
        anim->isCharaterAnimationEnable = animationEnable;
        anim->sitting = true;
        anim->yelling = true;
        return anim;
    }
    tl::Animator* animator = nullptr;
};

TEST_F(CharacterAnimationTest, AFigureWithoutAReasonToKeepItsPoseStartsFromItsSavedCopy) {
    CharacterAnimSelector* anim = Make(false, false, false);
    // The saved copy was empty: the scene's pose is dropped.
    EXPECT_FALSE(anim->sitting);
    EXPECT_FALSE(anim->yelling);
    // The start only requests an update; the next frame hands the flags to the animator and clears
    // the request.
    EXPECT_TRUE(anim->_changeState);
    Frames(1);
    EXPECT_FALSE(anim->_changeState);
    EXPECT_FALSE(animator->GetBool("Sitting"));
    // An update sends all 19 flags, the false ones included, so no older value can linger in the
    // animator.
    EXPECT_EQ(animator->parameters().size(), 19u);
}

TEST_F(CharacterAnimationTest, AnyReasonToKeepThePoseSavesItAndAppliesItWhenAsked) {
    // Each reason is tried alone. The progress case comes last because its GameManager stays in
    // the scene and would give later figures a second reason.
    for (const auto& [move, enable, progress] : {std::tuple{true, false, false}, std::tuple{false, true, false},
                                                 std::tuple{false, false, true}}) {
        CharacterAnimSelector* anim = Make(move, enable, progress);
        EXPECT_TRUE(anim->sitting);
        // The fields with a leading t are the saved copy of the pose flags.
        EXPECT_TRUE(anim->tsitting);
        EXPECT_TRUE(anim->tyelling);
        EXPECT_FALSE(anim->_changeState);
        Frames(1);
        // Keeping the pose does not send it: the animator has received nothing until _changeState
        // is raised.
        EXPECT_TRUE(animator->parameters().empty());
        anim->_changeState = true;
        Frames(1);
        EXPECT_TRUE(animator->GetBool("Sitting"));
        EXPECT_TRUE(animator->GetBool("Yelling"));
        EXPECT_FALSE(animator->GetBool("Walk"));
    }
}

TEST_F(CharacterAnimationTest, TheControllerGetsEveryFlagUnderItsParameterNameInOrder) {
    CharacterAnimSelector* anim = Make(true, false, false);
    Frames(1);
    anim->walkWithGun = true;
    anim->sitOnRoad = true;
    anim->NormalWalk = true;
    // Called directly, this updates the animator at once, with no frame in between.
    anim->ChangeState();
    // Some parameter names differ from the flags behind them, such as walkWithGun for "WithGun"
    // and sitOnRoad for "SittingOnRoad". The list fixes both spelling and order.
    const std::vector<std::string> order{"WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun",
                                         "TalkingOnPhone", "GirlTalking", "TellingSecret", "SittingOnRoad",
                                         "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot",
                                         "SlowRun", "NormalWalk"};
    ASSERT_EQ(animator->parameters().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(animator->parameters()[i].first, order[i]);
    EXPECT_TRUE(animator->GetBool("WithGun"));
    EXPECT_TRUE(animator->GetBool("SittingOnRoad"));
    EXPECT_TRUE(animator->GetBool("NormalWalk"));
    EXPECT_FALSE(animator->GetBool("Run"));

    // Clearing, restoring and saving the copy.
    anim->SetAllStateFinalCondition();
    anim->SetAllStateFalse();
    EXPECT_FALSE(anim->sitOnRoad);
    anim->SetAllStateInitialCondition();
    EXPECT_TRUE(anim->sitOnRoad);
    EXPECT_TRUE(anim->walkWithGun);
}

TEST_F(CharacterAnimationTest, AFigureWithoutAControllerOnlyKeepsItsFlags) {
    tl::GameObject* g = tl::GameObject::Create("Figure");
    auto* anim = g->AddComponent<CharacterAnimSelector>();
    // Set after the component has started, since without a reason to keep its pose the start would
    // have dropped this flag.
    anim->walk = true;
    anim->_changeState = true;
    Frames(2);
    // The request is used up even with no animator to receive the flags, so it does not stay
    // pending frame after frame.
    EXPECT_FALSE(anim->_changeState);
    EXPECT_TRUE(anim->walk);
}

}  // namespace
